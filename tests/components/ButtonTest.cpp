/*
 * Drives an on-screen button with a simulated finger and checks when its wired actions run, what
 * argument they get, and that the button returns to its full size. The fixture loads a small
 * scene, looks up its objects and steps once so that they start. A tap is down() and then up();
 * the actions run on the release, so whatever a test changes between the two acts on a held
 * button. The probe in the scene records the calls, and the trace shows errors and sounds. The
 * remaining tests cover wiring refused at load time and a cloned button.
 */
#include "platform/components/Button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/EngineWorld.h"
#include "../support/TempDir.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/scene/SceneLoader.h"

namespace sw {
namespace {

using nlohmann::json;

// Stands in for a scene controller: entry points with and without the pressed object.
class ButtonTestProbe : public Component {
 public:
  std::vector<std::string> calls;
  // Grows only on Pressed, so its indexes do not match those of calls: a full click gives three
  // calls but two arguments.
  std::vector<ObjectRef> args;

  void Play() { calls.push_back("Play"); }
  void Pressed(ObjectRef o) {
    calls.push_back("Pressed");
    args.push_back(o);
  }
  static void bind(Binder<ButtonTestProbe>& b) {
    b.method("Play", &ButtonTestProbe::Play);
    b.method("Pressed", &ButtonTestProbe::Pressed);
  }
};
// Lets the scene text create the probe by class name and wire buttons to its bound methods.
SW_REGISTER_COMPONENT(ButtonTestProbe);

// A room button "1" at (2, 1) wired to the controller "Menu"; the camera shows 90 px per unit.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"class": "Camera"}]},
  {"id": "menu", "name": "Menu", "components": [{"class": "ButtonTestProbe"}]},
  {"id": "gone", "name": "Gone"},
  {"id": "room", "name": "1", "position": [2, 1, 0], "components": [
    {"class": "BoxCollider", "size": [2, 1, 1]},
    {"class": "Button", "onClick": [
      {"target": {"ref": "menu"}, "method": "Pressed"},
      {"target": {"ref": "menu"}, "method": "Play"},
      {"target": {"ref": "menu"}, "method": "Pressed", "arg": {"ref": "menu"}}]}]}]})";

class ButtonTest : public testing::EngineWorld {
 public:  // the case tables below act on the fixture
  // Also called by reload(), so everything that points into the scene is looked up again here.
  void SetUp() override {
    loader.awaken(loader.stageScene(SceneLoader::parseText(kScene, "Rooms.json"), "Rooms.json"));
    button = engine.find("1");
    menu = engine.find("Menu");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(menu, nullptr);
    probe = menu->getComponent<ButtonTestProbe>();
    engine.step();  // starts
  }

  // A fresh copy of the scene, the old one gone.
  void reload() {
    // Walks a copy of the root list, because destroying a root changes the engine's own list. The
    // null check skips a root that is already gone.
    for (SlotId r : std::vector<SlotId>(engine.roots()))
      if (GameObject* o = engine.object(r)) engine.destroy(*o);
    // From the loop above until SetUp() runs again, button, menu and probe point at destroyed
    // objects and must not be used.
    engine.step();
    SetUp();
  }

  void down(Vec3 world) { finger.down(world); }
  void move(Vec3 world) { finger.moveTo(world); }
  void up() { finger.up(); }
  int kindCount(const std::string& kind) const { return static_cast<int>(trace.count(kind)); }

  // Must stay declared before loader, whose initializer reads the path; members are initialized in
  // the order of declaration.
  testing::TempDir noPrefabs{"sw-no-prefabs"};
  SceneLoader loader{engine, noPrefabs.path()};
  testing::Finger finger{engine};
  GameObject* button = nullptr;
  GameObject* menu = nullptr;
  ButtonTestProbe* probe = nullptr;
  // Inside the button, but outside it while it is shrunk by the press: the release must be
  // tested against the button at its full size.
  const Vec3 inside{2.95f, 1.47f, 0};
};

TEST_F(ButtonTest, TapInsideRunsEveryActionOnceWithThePressedObject) {
  // The collider is 2 by 1 around (2, 1), so it reaches x = 3 and y = 1.5. Shrunk to 0.92 it
  // reaches only 2.92 and 1.46, which leaves the point (2.95, 1.47) outside while the button is
  // held.
  down(inside);
  EXPECT_TRUE(probe->calls.empty());  // nothing before the release
  up();
  // Further frames after the release, so that an action repeated later would show up in the list.
  for (int i = 0; i < 10; ++i) engine.step();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Pressed", "Play", "Pressed"}));
  ASSERT_EQ(probe->args.size(), 2u);
  EXPECT_EQ(probe->args[0], button->ref());  // default: the button's own object
  EXPECT_EQ(probe->args[1], menu->ref());    // the wired argument
}

TEST_F(ButtonTest, PressShrinksAndReleaseRestoresExactly) {
  button->setLocalScale({1.5f, 0.75f, 1});
  down({2, 1, 0});
  // The press scales from the button's own size, not from 1: 1.5 becomes 1.38 and 0.75 becomes
  // 0.69.
  EXPECT_FLOAT_EQ(button->localScale().x, 1.5f * 0.92f);
  EXPECT_FLOAT_EQ(button->localScale().y, 0.75f * 0.92f);
  EXPECT_TRUE(button->getComponent<Button>()->isPressed());
  up();
  // Compared exactly, not as EXPECT_FLOAT_EQ would. Dividing the shrunk scale by 0.92 could miss
  // the old value by a rounding step and fail here.
  EXPECT_EQ(button->localScale(), Vec3(1.5f, 0.75f, 1));
  EXPECT_EQ(probe->calls.size(), 3u);
}

// One way in which a press must not become a click. The steps run in the order before, press at
// pressAt, held, release; before and held may be null, and the loop then skips them.
struct NoClick {
  const char* name;
  std::function<void(ButtonTest&)> before;  // before the press
  std::function<void(ButtonTest&)> held;    // while the pointer is down
  Vec3 pressAt;
};

TEST_F(ButtonTest, NoClickUnlessPressedAndReleasedOnAnEnabledButton) {
  // Far from the button, which covers x from 1 to 3 and y from 0.5 to 1.5.
  const Vec3 outside{6, -3, 0};
  const std::vector<NoClick> cases = {
      {"released outside", nullptr, [&](ButtonTest& t) { t.move(outside); }, inside},
      {"pressed outside, released inside", nullptr, [&](ButtonTest& t) { t.move(t.inside); }, outside},
      {"collider disabled", [](ButtonTest& t) { t.button->getComponent<BoxCollider>()->setEnabled(false); }, nullptr,
       inside},
      {"button disabled", [](ButtonTest& t) { t.button->getComponent<Button>()->setEnabled(false); }, nullptr, inside},
      {"collider disabled while held",
       nullptr, [](ButtonTest& t) { t.button->getComponent<BoxCollider>()->setEnabled(false); }, inside},
      {"a blocker in front appears while held", nullptr,
       [](ButtonTest& t) {
         GameObject& wall = t.engine.createObject("PopUp_Wall");
         // The camera stands at z = -10 and the button at z = 0, so z = -1 puts the wall between
         // them. At 20 by 20 it also covers the point where the finger is released.
         wall.setLocalPosition({0, 0, -1});
         t.engine.addComponent<BoxCollider>(wall).size = {20, 20, 1};
       },
       inside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows disable parts of the button or add a wall, so each one needs a fresh scene. This
    // comes before the row's own changes, which would otherwise be thrown away.
    reload();
    if (c.before) c.before(*this);
    down(c.pressAt);
    if (c.held) c.held(*this);
    up();
    engine.step();
    EXPECT_TRUE(probe->calls.empty());
    // Applies to the held rows too: a press that ends without a click must still undo the
    // shrinking.
    EXPECT_EQ(button->localScale(), Vec3(1, 1, 1));  // never left shrunk
    EXPECT_FALSE(button->getComponent<Button>()->isPressed());
  }
}

TEST_F(ButtonTest, GoneTargetLogsAnErrorAndTheNextActionStillRuns) {
  auto* b = button->getComponent<Button>();
  GameObject* gone = engine.find("Gone");
  ASSERT_NE(gone, nullptr);
  // Placed first in the list, so that the three actions from the scene all come after the failing
  // one. The empty last field means no argument is wired.
  b->onClick.insert(b->onClick.begin(), CallAction{gone->ref(), "Play", {}});
  // The action keeps its reference to the object destroyed here, and the click has to cope with a
  // target that no longer exists.
  engine.destroy(*gone);
  down(inside);
  up();
  EXPECT_EQ(kindCount("error"), 1);
  // Exactly the three wired calls: the dead target costs one error line and nothing else.
  EXPECT_EQ(probe->calls.size(), 3u);
}

TEST_F(ButtonTest, ClickSoundIsTracedAndPlayed) {
  HeadlessAudio audio;
  engine.services().audio = &audio;
  button->getComponent<Button>()->clickSound.name = "click";
  down(inside);
  // The sound belongs to the click, not to the touch, so the press alone leaves no trace line.
  EXPECT_EQ(kindCount("sound"), 0);
  up();
  ASSERT_EQ(kindCount("sound"), 1);
  EXPECT_EQ(trace.lines("sound")[0]["clip"], "click");
  ASSERT_EQ(audio.played().size(), 1u);
  // The sound is filed under the name of the button's object, which is "1" in this scene.
  EXPECT_EQ(audio.played()[0].object, "1");
  // The backend is local to this test while the engine belongs to the fixture and lives longer, so
  // the pointer is taken back before it dangles.
  engine.services().audio = nullptr;
}

TEST_F(ButtonTest, BadWiringIsRefusedNamingTheField) {
  struct Case {
    const char* onClick;
    const char* message;
  };
  // Each row is the raw JSON put in as the value of onClick, with a piece of the message it must
  // cause. Missing and null targets read the same, as do missing and empty methods.
  const Case cases[] = {
      {R"([{"method": "Play"}])", "a call needs \"target\""},
      {R"([{"target": null, "method": "Play"}])", "a call needs \"target\""},
      {R"([{"target": {"ref": "menu"}}])", "a call needs \"method\""},
      {R"([{"target": {"ref": "menu"}, "method": ""}])", "a call needs \"method\""},
      {R"([{"target": {"ref": "nobody"}, "method": "Play"}])", "target: unknown object id \"nobody\""},
      {R"([{"target": {"ref": "menu"}, "method": "Play", "arg": "menu"}])", "arg: expected {\"ref\": id}"},
      {R"([{"target": {"ref": "menu"}, "method": "Play", "args": []}])", "unknown key \"args\""},
      {R"({"target": {"ref": "menu"}, "method": "Play"})", "expected a list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.onClick);
    const std::string text = std::string(R"({"objects": [{"id": "menu", "name": "Menu"}, {"name": "Next",
        "components": [{"class": "Button", "onClick": )") + c.onClick + "}]}]}";
    // Only DataError is caught, so another type of exception fails the test. ADD_FAILURE does not
    // return, so the remaining rows still run after a wrongly accepted one.
    try {
      loader.stageScene(SceneLoader::parseText(text, "Wiring.json"), "Wiring.json");
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      const std::string what = e.what();
      // The message must lead to the mistake: the file, then the component and field, then the
      // reason.
      EXPECT_NE(what.find("Wiring.json"), std::string::npos) << what;
      EXPECT_NE(what.find("Button.onClick"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST_F(ButtonTest, CopiedButtonCallsTheSameTargets) {
  const StagedObjects staged = loader.stageClone(*button, nullptr);
  loader.awaken(staged);
  const ObjectRef copy = staged.roots.front()->ref();
  // Moved away from the original at (2, 1), so the tap at (-2, -1) can only hit the copy.
  copy->setLocalPosition({-2, -1, 0});
  engine.step();
  down({-2, -1, 0});
  up();
  // Three calls and not six: the original does not answer a tap on its copy.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Pressed", "Play", "Pressed"}));
  ASSERT_EQ(probe->args.size(), 2u);
  EXPECT_EQ(probe->args[0], copy);  // the copy passes itself, not the original
  // The menu is not part of the cloned object, so the wired reference still leads to the same one.
  EXPECT_EQ(probe->args[1], menu->ref());
}

}  // namespace
}  // namespace sw
