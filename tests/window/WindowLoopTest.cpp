// The whole window mode in a real X server (a private Xvfb): the fixture scene is drawn into
// landscape and portrait windows, written with the screenshot option, and read back: known
// colours where the sprites, the text, the placeholder, the background and the bars are.
// Also: no display, a game that cannot start, the game's quit request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "VirtualDisplay.h"
#include "WindowTestSupport.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "app/WindowLoop.h"
#include "platform/sdl/SdlWindow.h"

namespace sw::sdl {
namespace {

namespace fs = std::filesystem;
using sw::testing::Image;
using sw::testing::Projector;
using sw::testing::Rgb;

// What one run of the loop leaves behind for the tests to check. The engine is gone by the time
// runFixture returns, so whatever a test wants to know about the run must be copied in here or
// into the test's own variables.
struct LoopRun {
  int code = -1;
  std::vector<std::string> logs;
  int boots = 0, shutdowns = 0;
};

// Runs the window loop on a fresh engine that boots into the fixture scene.
LoopRun runFixture(const WindowConfig& config, std::function<void(Engine&)> afterBoot = {}) {
  // Declared before the engine because the trace sink below writes into it by reference. Locals
  // are destroyed in reverse order, so the engine and its sink go first.
  LoopRun run;
  Engine engine;
  engine.trace().setSink([&](const std::string& line) {
    // The trace carries other kinds of lines too. Keeping the log kind, in the order it arrives,
    // lets tests find messages by text and compare their positions.
    if (line.find("\"kind\":\"log\"") != std::string::npos) run.logs.push_back(line);
  });
  std::unique_ptr<AudioBackend> audio;
  WindowHooks hooks;
  hooks.installAudio = [&](std::unique_ptr<AudioBackend> a) {
    // The unique_ptr here owns the backend while the engine gets a raw pointer. A later install
    // destroys the earlier backend, so the engine's pointer has to be replaced along with it.
    audio = std::move(a);
    engine.services().audio = audio.get();
  };
  hooks.boot = [&](std::string& error) {
    ++run.boots;
    // The asset root must be set before the scene can be looked up in it, and the || stops at the
    // first failure. Either failure is reported through error and a false return.
    if (!engine.scenes().setAssetRoot(sw::testing::fixtureAssets()) || !engine.scenes().loadNow("Fixture")) {
      error = "fixture scene did not load";
      return false;
    }
    // Called once the scene is loaded, so a test can add frame hooks or use the engine's services
    // before the loop goes on.
    if (afterBoot) afterBoot(engine);
    return true;
  };
  hooks.shutdown = [&] { ++run.shutdowns; };
  run.code = runWindowLoop(makeSdlWindow(engine), engine, config, hooks);
  // The audio backend is declared after the engine and is therefore destroyed before it. Clearing
  // the raw pointer keeps the engine from holding a dangling one during its own destruction.
  engine.services().audio = nullptr;
  return run;
}

struct Orientation {
  const char* name;
  int width, height;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it a failing case would be described by the raw bytes of the struct.
void PrintTo(const Orientation& o, std::ostream* os) { *os << o.name << " " << o.width << "x" << o.height; }

// Serves both the parameterized test and the plain TEST_F tests below, which share SetUp. The
// plain ones have no parameter, so they must not call GetParam().
class ScreenshotTest : public ::testing::TestWithParam<Orientation> {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto& display = sw::testing::VirtualDisplay::instance();
    // A skip in SetUp keeps the test body from running, so the bodies can take a working display
    // for granted.
    if (!display.ready()) GTEST_SKIP() << "no X server for the window: " << display.reason();
  }
};

TEST_P(ScreenshotTest, FixtureSceneShowsAtKnownPlaces) {
  const Orientation& o = GetParam();
  sw::testing::TempDir dir(std::string("sw_window_") + o.name);
  dir.keepIfFailed();  // to look at when something is wrong
  const fs::path png = dir / "shot.png";
  WindowConfig config;
  config.width = o.width;
  config.height = o.height;
  config.screenshot = png.string();
  // At 60 steps a second this is 15 steps in, so the picture comes from a running scene and not
  // just from its first frame.
  config.screenshotAt = 0.25;
  const LoopRun run = runFixture(config);
  ASSERT_EQ(run.code, 0);
  EXPECT_EQ(run.shutdowns, 1);

  const Image img(png);
  ASSERT_TRUE(img.ok()) << "no screenshot at " << png;
  ASSERT_EQ(img.width(), o.width);
  ASSERT_EQ(img.height(), o.height);
  // Expected places are worked out from the window size alone. For 640 x 540 a 16:9 game area is
  // 640 x 360, which leaves 180 rows, a bar of 90 above and 90 below.
  const GameViewport vp = fitViewport(o.width, o.height);
  const Projector at{vp};
  const Rgb background{48, 96, 192}, bar{22, 43, 86};

  // Places are in world units and go through the Projector, so one table serves both window
  // shapes. New spots must lie inside the visible area of the portrait layout as well as the
  // landscape one.
  struct Spot {
    const char* what;
    float x, y;
    Rgb colour;
  } spots[] = {
      {"red square, its own part", -1.9f, 3.0f, {255, 0, 0}},
      {"red square's corner, inside", -1.95f, 2.55f, {255, 0, 0}},
      {"tinted blue square over red (higher sorting order)", -1.3f, 3.0f, {0, 0, 255}},
      {"tinted blue square, its own part", -0.7f, 3.0f, {0, 0, 255}},
      {"nearer yellow over farther green", 1.5f, 3.0f, {255, 255, 0}},
      {"flipped picture: right half now on the left", -2.0f, 1.0f, {0, 255, 255}},
      {"flipped picture: left half now on the right", -1.0f, 1.0f, {255, 255, 0}},
      {"bar turned anticlockwise: right end on top", 1.5f, 1.8f, {128, 0, 255}},
      {"bar turned anticlockwise: left end below", 1.5f, 0.2f, {255, 128, 0}},
      {"bar turned upright: nothing where it lay", 2.3f, 1.0f, background},
      {"hidden by its disabled mesh renderer", 0.0f, 3.0f, background},
      {"inactive object", 0.0f, 1.0f, background},
      {"placeholder for a missing picture", -1.5f, -3.5f, {255, 0, 255}},
      {"second placeholder, scaled 1.5", 2.2f, -3.5f, {255, 0, 255}},
      {"background", 0.0f, -2.8f, background},
      {"outside the red square", -2.15f, 3.0f, background},
  };
  // EXPECT rather than ASSERT, so one run reports all the wrong spots together; the pattern of
  // failures tells a shifted picture from a single bad sprite.
  for (const Spot& s : spots) {
    const Rgb got = img.at(at.x(s.x), at.y(s.y));
    EXPECT_TRUE(sw::testing::near(got, s.colour)) << o.name << ": " << s.what << " at (" << s.x << ", " << s.y
                                                 << "): got " << got << ", want " << s.colour;
  }

  // The text: white letters around its centre, nothing white far from it.
  const float u = at.pixelsPerUnit();
  // The search box reaches one unit from the text's centre on each side. With 40 pixels to a unit
  // that is about 80 x 80 pixels, of which more than 240 (40 * 40 * 0.15) must be white. The low
  // share leaves room for thin strokes and soft edges.
  const int tx = at.x(0), ty = at.y(-1.5f);
  const int white = img.count({255, 255, 255}, tx - static_cast<int>(u), ty - static_cast<int>(u), tx + static_cast<int>(u),
                              ty + static_cast<int>(u));
  EXPECT_GT(white, static_cast<int>(u * u * 0.15f)) << o.name << ": the text \"HI\" is not drawn";
  // World y grows upwards and pixel y downwards, so -2.3 is the top of this box and -2.9 the
  // bottom. Swapping them would give an empty range, and the check would pass without looking at
  // anything.
  EXPECT_EQ(img.count({255, 255, 255}, at.x(-2.3f), at.y(-2.3f), at.x(2.3f), at.y(-2.9f)), 0)
      << o.name << ": white where no text is";

  // Bars: top and bottom in landscape, left and right in portrait; none on the other sides.
  const Rgb topLeft = img.at(2, 2), bottomRight = img.at(o.width - 3, o.height - 3);
  // The corners are bar colour in both layouts: they belong to the top and bottom bars in
  // landscape and to the side pillars in portrait.
  EXPECT_TRUE(sw::testing::near(topLeft, bar)) << o.name << " top-left bar: " << topLeft;
  EXPECT_TRUE(sw::testing::near(bottomRight, bar)) << o.name << " bottom-right bar: " << bottomRight;
  if (vp.portrait) {
    EXPECT_TRUE(sw::testing::near(img.at(o.width / 2, 2), background)) << "no bar above in portrait";
    // This probe and the next lie three pixels either side of the game area's edge, so a viewport
    // misplaced by more than that fails one of them.
    EXPECT_TRUE(sw::testing::near(img.at(vp.x - 3, o.height / 2), bar)) << "left pillar";
    EXPECT_TRUE(sw::testing::near(img.at(vp.x + 3, o.height / 2), background)) << "game area starts after it";
  } else {
    EXPECT_TRUE(sw::testing::near(img.at(2, o.height / 2), background)) << "no pillar in landscape";
    EXPECT_TRUE(sw::testing::near(img.at(o.width / 2, vp.y - 3), bar)) << "top bar";
    EXPECT_TRUE(sw::testing::near(img.at(o.width / 2, vp.y + 3), background)) << "game area starts below it";
  }

  const auto missing = std::count_if(run.logs.begin(), run.logs.end(),
                                     [](const std::string& l) { return l.find("no_such_picture") != std::string::npos; });
  // Exactly one: zero would mean the missing picture goes unreported, and more would mean the
  // message repeats per sprite or per frame.
  EXPECT_EQ(missing, 1) << "one line for the two sprites of the same missing name";
}

// The generator's string becomes part of the test's name, so an orientation's name must be unique
// and made of letters, digits or underscores. It also ends up in the temporary folder's name.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenshotTest,
                         ::testing::Values(Orientation{"landscape", 640, 540}, Orientation{"portrait", 480, 640}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenshotTest, TheScreenshotIsTakenAfterTheStepAtThatTime) {
  sw::testing::TempDir dir("sw_window_timed");
  dir.keepIfFailed();
  const fs::path png = dir / "shot.png";
  WindowConfig config;
  config.width = 640;
  config.height = 360;
  config.screenshot = png.string();
  config.screenshotAt = 0.5;
  double shotTime = -1;
  // The red square runs right at 10 units per second of game time and is centred on x 0 at
  // 0.5 s; a step early or late shifts it by a sixth of a unit, six pixels here.
  const LoopRun run = runFixture(config, [&](Engine& engine) {
    // The hook overwrites shotTime on each call, so after the run it holds the time of the last
    // step the hook saw. Capturing by reference works because the test's local outlives the engine
    // made inside runFixture.
    engine.addFrameHook([&engine, &shotTime] {
      GameObject* red = engine.find("Red");
      red->setLocalPosition({static_cast<float>(-5 + 10 * engine.time()), 0, 0});
      shotTime = engine.time();
    });
  });
  ASSERT_EQ(run.code, 0);
  // The tolerance is far below one step (1/60 s, about 0.0167), so a loop that ran one step too
  // few or too many fails here before any pixel is read.
  EXPECT_NEAR(shotTime, 0.5, 1e-6);
  const Image img(png);
  const Projector at{fitViewport(640, 360)};
  // The probes sit just inside and just outside the edges of a square one unit wide. One step late
  // its centre is at 0.167 and it spans -0.333 to 0.667, so -0.42 is no longer red and 0.6 has
  // become red.
  for (float x : {-0.42f, 0.42f})
    EXPECT_TRUE(sw::testing::near(img.at(at.x(x), at.y(0)), {255, 0, 0})) << x << ": " << img.at(at.x(x), at.y(0));
  for (float x : {-0.6f, 0.6f}) EXPECT_FALSE(sw::testing::near(img.at(at.x(x), at.y(0)), {255, 0, 0})) << x;
}

TEST_F(ScreenshotTest, TheGamesQuitRequestEndsTheLoopAndShutsDown) {
  WindowConfig config;
  config.width = 320;
  config.height = 180;
  const LoopRun run = runFixture(config, [](Engine& engine) {
    engine.addFrameHook([&engine] {
      // No screenshot is asked for here, so this flag is the one thing in the test that ends the
      // loop.
      if (engine.time() > 0.1) engine.services().quitRequested = true;
    });
  });
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.boots, 1);
  EXPECT_EQ(run.shutdowns, 1);
}

TEST_F(ScreenshotTest, AGameThatQuitsBeforeTheScreenshotTimeFails) {
  const sw::testing::TempDir dir("sw_window_early");
  WindowConfig config;
  config.width = 320;
  config.height = 180;
  config.screenshot = (dir / "shot.png").string();
  // Far beyond the 0.1 s at which the hook quits, so the loop ends with the screenshot still owed.
  // That must turn an otherwise normal exit into code 1.
  config.screenshotAt = 5;
  ::testing::internal::CaptureStderr();
  const LoopRun run = runFixture(config, [](Engine& engine) {
    engine.addFrameHook([&engine] {
      if (engine.time() > 0.1) engine.services().quitRequested = true;
    });
  });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.shutdowns, 1) << "the store is still closed";
  EXPECT_NE(err.find("no screenshot written"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

// "closed after N frames, M drawn": read back from the window's last log line.
std::pair<long, long> framesDrawn(const LoopRun& run) {
  // A line ending in "closed after 24 frames, 2 drawn" gives {24, 2}. sscanf must convert both
  // numbers for the line to count, and {-1, -1} stands for no such line.
  for (const std::string& l : run.logs) {
    const size_t at = l.find("closed after ");
    if (at == std::string::npos) continue;
    long frames = 0, drawn = 0;
    if (std::sscanf(l.c_str() + at, "closed after %ld frames, %ld drawn", &frames, &drawn) == 2) return {frames, drawn};
  }
  return {-1, -1};
}

TEST_F(ScreenshotTest, AnUnchangedSceneIsNotDrawnAgain) {
  WindowConfig config;
  config.width = 320;
  config.height = 180;
  // Both passes run the same code on a fresh engine and differ only in whether the red square
  // moves. The moving pass shows that the low count in the still pass comes from skipped drawing
  // and not from a broken counter.
  for (const bool moving : {false, true}) {
    const LoopRun run = runFixture(config, [moving](Engine& engine) {
      engine.addFrameHook([&engine, moving] {
        if (moving) engine.find("Red")->setLocalPosition({static_cast<float>(engine.time()), 0, 0});
        if (engine.time() > 0.4) engine.services().quitRequested = true;
      });
    });
    const auto [frames, drawn] = framesDrawn(run);
    // Has to stop the test here: with no closing line drawn is -1, which would satisfy the still
    // scene's upper limit below.
    ASSERT_GT(frames, 5) << "no closing line, or the loop ran too few frames";
    // Half the frames is a loose lower limit, with integer division (25 frames need 12 drawn), so
    // a few skipped draws do not fail the test.
    if (moving) EXPECT_GE(drawn, frames / 2) << "a moving scene is drawn (almost) every frame";
    else EXPECT_LE(drawn, 2) << "a still scene is drawn once (" << frames << " frames)";
  }
}

// The sound device opens only after the first scene frame, yet the music a scene starts as
// it loads reaches it: the mixer (not the silent recorder) answers for the clip, once, after
// the line about the first scene frame.
TEST_F(ScreenshotTest, MusicStartedAtBootReachesTheDeviceOpenedAfterTheFirstSceneFrame) {
  WindowConfig config;
  config.width = 320;
  config.height = 180;
  sw::testing::TempDir dir("sw_window_boot_music");
  config.screenshot = (dir / "shot.png").string();
  config.screenshotAt = 0.1;
  const LoopRun run = runFixture(config, [](Engine& engine) {
    // A failed ASSERT leaves just this lambda, not the test. It protects the calls through the
    // pointer below, and the loop then runs on.
    ASSERT_NE(engine.services().audio, nullptr);
    engine.services().audio->play({7, 1}, "Music", "boot_music", true, 1.0f);
    EXPECT_TRUE(engine.services().audio->isPlaying({7, 1})) << "a sound asked for before the device opens is lost";
  });
  ASSERT_EQ(run.code, 0);
  // Gives the index of the first log line containing the text, or -1. Logs are kept in arrival
  // order, so comparing two indexes tells which event came first.
  const auto lineOf = [&run](const std::string& text) {
    for (size_t i = 0; i < run.logs.size(); ++i)
      if (run.logs[i].find(text) != std::string::npos) return static_cast<long>(i);
    return -1L;
  };
  if (lineOf("no sound device") >= 0) GTEST_SKIP() << "no dummy sound device";
  const long firstScene = lineOf("first scene frame");
  // The missing clip is the probe: the mixer and the silent recorder complain in different words,
  // so the wording shows which of them was asked to play it.
  const long mixer = lineOf("sound: no clip named");  // the only clip asked for: boot_music
  // Both indexes must be real before they are compared; a firstScene of -1 would make the order
  // check below pass for any mixer line.
  ASSERT_GE(firstScene, 0);
  ASSERT_GE(mixer, 0) << "the boot's sound never reached the mixer";
  EXPECT_GT(mixer, firstScene) << "the device opened before the first scene frame";
  EXPECT_EQ(lineOf("audio: no sound named"), -1) << "the sound went to the silent recorder";
}

TEST_F(ScreenshotTest, AGameThatCannotStartEndsWithCodeOne) {
  Engine engine;
  WindowHooks hooks;
  // Fails by itself instead of going through runFixture, whose boot reports failure only when the
  // fixture does not load. The display is there, so the exit code is about the game and not the
  // window.
  hooks.boot = [](std::string& error) {
    error = "no scene called Nowhere";
    return false;
  };
  int shutdowns = 0;
  hooks.shutdown = [&] { ++shutdowns; };
  WindowConfig config;
  config.width = 200;
  config.height = 200;
  ::testing::internal::CaptureStderr();
  const int code = runWindowLoop(makeSdlWindow(engine), engine, config, hooks);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("no scene called Nowhere"), std::string::npos) << err;
  // Shutdown pairs with a successful boot. After a failed one it must not run, unlike the early
  // quit above, where it runs once.
  EXPECT_EQ(shutdowns, 0);
}

// Has no SetUp that starts the virtual display, since these cases need the display to be absent
// and must run on machines without Xvfb too.
class WindowWithoutDisplay : public ::testing::TestWithParam<const char*> {};

// Asked for by name, x11 finds no display; asked for nothing, SDL's fallbacks that show
// nothing (offscreen, dummy) are refused rather than played in for ever.
INSTANTIATE_TEST_SUITE_P(Drivers, WindowWithoutDisplay, ::testing::Values("x11", ""),
                         [](const auto& i) { return std::string(*i.param ? i.param : "none_asked"); });

TEST_P(WindowWithoutDisplay, SaysSoNamesTheHeadlessModesAndFails) {
  const char* old = std::getenv("DISPLAY");
  // Copied at once because changing the environment may invalidate the pointer getenv returned.
  // Afterwards old serves only to tell whether the variable was set.
  const std::string saved = old ? old : "";
  const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
  const std::string savedDriver = oldDriver ? oldDriver : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // An empty parameter means no driver is asked for, and the variable is then removed rather than
  // set to an empty string.
  if (*GetParam()) setenv("SDL_VIDEODRIVER", GetParam(), 1);
  else unsetenv("SDL_VIDEODRIVER");
  Engine engine;
  bool booted = false;
  WindowHooks hooks;
  // The assignment is also the return value, so this boot would succeed if called. A false booted
  // afterwards shows that the window was refused before the game started.
  hooks.boot = [&](std::string&) { return booted = true; };
  ::testing::internal::CaptureStderr();
  const int code = runWindowLoop(makeSdlWindow(engine), engine, WindowConfig{}, hooks);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Put back for later tests in the same process: the virtual display is started once and sets
  // DISPLAY only then, so nothing would set it again.
  if (old) setenv("DISPLAY", saved.c_str(), 1);
  if (oldDriver) setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
  // Code 2 is for a missing display; a game that fails to boot gives 1.
  EXPECT_EQ(code, 2);
  EXPECT_FALSE(booted);
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
  EXPECT_NE(err.find("--headless --script FILE"), std::string::npos) << err;
  EXPECT_NE(err.find("--walkthrough"), std::string::npos) << err;
  // One line of the game's own (a display library probing for its server may add its own).
  size_t ours = 0;
  // Searching again from one past the last match avoids finding it twice, and the loop ends when
  // find returns npos. Counting the prefix instead of newlines leaves out lines printed by
  // libraries.
  for (size_t at = 0; (at = err.find("sunnyward:", at)) != std::string::npos; ++at) ++ours;
  EXPECT_EQ(ours, 1u) << "one line: " << err;
}

}  // namespace
}  // namespace sw::sdl
