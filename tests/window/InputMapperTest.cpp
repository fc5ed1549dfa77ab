// Mouse and touch reach the game as its one pointer, through SDL's own event queue: window
// points become game screen points (origin bottom left of the game area, y flipped, clamped),
// only the first finger counts, SDL's mouse events made from touches are ignored, Escape and
// the Android back key are the back key, typed text goes to the open keyboard.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include <SDL.h>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerInput.h"
#include "platform/sdl/InputMapper.h"

namespace sw::sdl {
namespace {

class InputMapperTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  void SetUp() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine.services().keyboard = &keyboard;
    // A 400 x 340 window, squarer than 4:3: the game area is 400 x 300 with bars of 20 pixels.
    mapper.setGeometry(fitViewport(400, 340), 400, 340, 400, 340);
  }

  // Pushes events through SDL's queue, hands what comes out to the mapper, runs a step.
  int feed(std::initializer_list<SDL_Event> events) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    int taken = 0;
    SDL_Event got;
    while (SDL_PollEvent(&got)) taken += mapper.handle(got) ? 1 : 0;
    engine.step();
    return taken;
  }

  static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.which = which;
    }
    return e;
  }
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float nx, float ny, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return e;
  }
  static SDL_Event key(SDL_Scancode sc, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event text(const char* s) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, s, sizeof e.text.text);
    return e;
  }

  void expectPointer(bool down, float x, float y, const char* what) {
    EXPECT_EQ(engine.input().isDown(), down) << what;
    EXPECT_FLOAT_EQ(engine.input().screenPosition().x, x) << what;
    EXPECT_FLOAT_EQ(engine.input().screenPosition().y, y) << what;
  }

  Engine engine;
  Keyboard keyboard;
  InputMapper mapper{engine};
};

TEST_F(InputMapperTest, MouseIsThePointerWithYFlippedAndClamped) {
  struct Case {
    int wx, wy;
    float gx, gy;
  } cases[] = {
      {200, 150, 200, 170},  // centre: window y 150 is 320 - 150 = 170 above the area's bottom
      {0, 320, 0, 0},        // bottom left corner of the area
      {399, 20, 399, 300},   // top right
      {50, 5, 50, 300},      // in the top bar: clamped to the top edge
      {50, 335, 50, 0},      // in the bottom bar: clamped to the bottom edge
  };
  for (const Case& c : cases) {
    feed({mouse(SDL_MOUSEBUTTONDOWN, c.wx, c.wy)});
    expectPointer(true, c.gx, c.gy, "down");
    feed({mouse(SDL_MOUSEBUTTONUP, c.wx, c.wy)});
    EXPECT_FALSE(engine.input().isDown());
  }
  feed({mouse(SDL_MOUSEBUTTONDOWN, 100, 100), mouse(SDL_MOUSEMOTION, 300, 200)});
  feed({});
  expectPointer(true, 300, 120, "drag keeps moving the pointer");
  feed({mouse(SDL_MOUSEBUTTONUP, 300, 200)});
}

TEST_F(InputMapperTest, OnlyTheLeftButtonAndRealMouseEventsCount) {
  EXPECT_EQ(feed({mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT)}), 0);
  EXPECT_FALSE(engine.input().isDown());
  // SDL's mouse copy of a touch: the touch itself is the pointer, the copy is dropped.
  EXPECT_EQ(feed({mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                  mouse(SDL_MOUSEMOTION, 120, 120, 0, SDL_TOUCH_MOUSEID)}),
            0);
  EXPECT_FALSE(engine.input().isDown());
  // Touches SDL makes up from the mouse are dropped as well.
  EXPECT_EQ(feed({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}), 0);
  EXPECT_FALSE(engine.input().isDown());
}

TEST_F(InputMapperTest, TheFirstFingerIsThePointerAndOthersAreIgnored) {
  feed({finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f)});  // window (100, 170)
  expectPointer(true, 100, 150, "first finger down");
  EXPECT_EQ(feed({finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f)}), 0);
  expectPointer(true, 100, 150, "a second finger changes nothing");
  feed({finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f)});  // window (300, 85)
  expectPointer(true, 300, 235, "first finger moves");
  EXPECT_EQ(feed({finger(SDL_FINGERUP, 8, 0.8f, 0.8f)}), 0);
  EXPECT_TRUE(engine.input().isDown()) << "lifting the second finger does not release";
  EXPECT_EQ(feed({mouse(SDL_MOUSEBUTTONDOWN, 10, 10)}), 0) << "the mouse waits while a finger is down";
  feed({finger(SDL_FINGERUP, 7, 0.75f, 0.25f)});
  EXPECT_FALSE(engine.input().isDown());
  feed({finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)});
  expectPointer(true, 200, 150, "a new first finger after the release");
}

TEST_F(InputMapperTest, HighDensityWindowsScalePointsToPixels) {
  // 800 x 450 points drawn as 1600 x 900 pixels.
  mapper.setGeometry(fitViewport(1600, 900), 800, 450, 1600, 900);
  feed({mouse(SDL_MOUSEBUTTONDOWN, 200, 100)});
  expectPointer(true, 400, 700, "mouse");
  feed({mouse(SDL_MOUSEBUTTONUP, 200, 100)});
  feed({finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f)});
  expectPointer(true, 800, 675, "finger");
}

TEST_F(InputMapperTest, APressPicksTheColliderUnderIt) {
  GameObject& cam = engine.createObject("Main Camera");
  cam.setLocalPosition({0, 0, -10});
  engine.addComponent<Camera>(cam);
  GameObject& button = engine.createObject("Button");
  button.setLocalPosition({2, 1, 0});
  engine.addComponent<BoxCollider>(button);
  engine.services().screenWidth = 400;
  engine.services().screenHeight = 300;
  // A 4:3 area shows the 16:9 stage's whole width, 13.3 units high: 22.5 pixels per unit,
  // so world (2, 1) is at game (245, 172.5), window (245, 320 - 172.5).
  feed({mouse(SDL_MOUSEBUTTONDOWN, 245, 147)});
  EXPECT_EQ(engine.input().pressedObject().get(), &button);
  feed({mouse(SDL_MOUSEBUTTONUP, 245, 147)});
  // The same height measured from the window's top instead: misses.
  feed({mouse(SDL_MOUSEBUTTONDOWN, 245, 172 + 20)});
  EXPECT_EQ(engine.input().pressedObject().get(), nullptr);
}

TEST_F(InputMapperTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
  struct Case {
    SDL_Scancode key;
    Uint8 repeat;
    bool back;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 0, true},
      {SDL_SCANCODE_AC_BACK, 0, true},
      {SDL_SCANCODE_ESCAPE, 1, false},  // held down: one press only
      {SDL_SCANCODE_BACKSPACE, 0, false},
      {SDL_SCANCODE_Q, 0, false},
  };
  for (const Case& c : cases) {
    feed({key(c.key, c.repeat)});
    EXPECT_EQ(engine.input().backPressed(), c.back) << SDL_GetScancodeName(c.key) << " repeat " << int(c.repeat);
    feed({});
    EXPECT_FALSE(engine.input().backPressed()) << "only for one step";
  }
}

TEST_F(InputMapperTest, TypedTextGoesToTheOpenKeyboardOnly) {
  feed({text("Zoe")});
  EXPECT_EQ(keyboard.text(), "") << "closed keyboard";
  mapper.syncTextInput();
  EXPECT_FALSE(SDL_IsTextInputActive());

  keyboard.open("Sam");
  mapper.syncTextInput();
  EXPECT_TRUE(SDL_IsTextInputActive());
  feed({text("my"), text("\xC3\xA9"), key(SDL_SCANCODE_BACKSPACE), text("!")});
  EXPECT_EQ(keyboard.text(), "Sammy!");

  keyboard.close();
  mapper.syncTextInput();
  EXPECT_FALSE(SDL_IsTextInputActive());
  feed({text("x"), key(SDL_SCANCODE_BACKSPACE)});
  EXPECT_EQ(keyboard.text(), "Sammy!");
}

}  // namespace
}  // namespace sw::sdl
