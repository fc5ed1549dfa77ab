// The back key presses one on-screen button: the open pop-up's close button before the
// scene's back button, the one on top on a tie, nothing when none is showing.
#include "platform/components/BackKeyButton.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneLoader.h"

namespace sw {
namespace {

// Writes down which button's action ran, in order. Tests compare the whole list, so a second
// button answering the same press shows up just as a wrong one does.
class BackKeyProbe : public Component {
 public:
  std::vector<std::string> calls;
  void Leave() { calls.push_back("Leave"); }
  void Close() { calls.push_back("Close"); }
  void Other() { calls.push_back("Other"); }
  static void bind(Binder<BackKeyProbe>& b) {
    b.method("Leave", &BackKeyProbe::Leave);
    b.method("Close", &BackKeyProbe::Close);
    b.method("Other", &BackKeyProbe::Other);
  }
};
// Registers the class so that the scene text below can create it by name.
SW_REGISTER_COMPONENT(BackKeyProbe);

// The scene's back button, and a pop-up (inactive) whose close button sits two levels down,
// the way a prefab instance holds it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"class": "Camera"}]},
  {"id": "room", "name": "Room", "components": [{"class": "BackKeyProbe"}]},
  {"name": "BackButton", "position": [-6, -3, 0], "components": [
    {"class": "BoxCollider"},
    {"class": "Button", "onClick": [{"target": {"ref": "room"}, "method": "Leave"}]},
    {"class": "BackKeyButton"}]},
  {"name": "PopUp", "active": false, "components": [{"class": "BackKeyButton", "priority": 1, "button": "Frame/No"}],
   "children": [{"name": "Frame", "children": [{"name": "No", "components": [
     {"class": "BoxCollider"},
     {"class": "Button", "onClick": [{"target": {"ref": "room"}, "method": "Close"}]}]}]}]},
  {"name": "SecondButton", "active": false, "position": [6, -3, 0], "components": [
    {"class": "BoxCollider"},
    {"class": "Button", "onClick": [{"target": {"ref": "room"}, "method": "Other"}]},
    {"class": "BackKeyButton"}]}]})";

class BackKeyButtonTest : public testing::EngineWorld {
 public:
  void SetUp() override {
    SceneLoader loader(engine, "");
    loader.awaken(loader.stageScene(SceneLoader::parseText(kScene, "Room.json"), "Room.json"));
    // Points into the "Room" object, which the tests leave alive, so it stays valid through a
    // test.
    probe = engine.find("Room")->getComponent<BackKeyProbe>();
    engine.step();
  }
  // One press of the back key; what it pressed.
  std::vector<std::string> pressBack() {
    // Emptied first, so the returned list belongs to this press alone.
    probe->calls.clear();
    engine.input().pressBack();
    // The extra frame also matters: a button that fired again on the second one would add an entry
    // to the list.
    steps(2);
    return probe->calls;
  }
  // By name, inactive objects too.
  GameObject& at(const std::string& name) {
    GameObject* found = nullptr;
    engine.forEachObject([&](GameObject& o) {
      if (o.name() == name) found = &o;
      return !found;
    });
    // Callers use the returned reference at once, so a misspelt name has to end the test here
    // instead of becoming a null object.
    if (!found) throw std::runtime_error("no object " + name);
    return *found;
  }

  BackKeyProbe* probe = nullptr;
};

TEST_F(BackKeyButtonTest, OnePressPressesTheTopmostButtonThatShows) {
  using Calls = std::vector<std::string>;
  // The steps of this test build on each other: what one of them hides or disables stays so for
  // the next.
  EXPECT_EQ(pressBack(), Calls{"Leave"});
  // The pop-up has priority 1 in the scene data, while BackButton gives none, so it wins although
  // BackButton still shows.
  at("PopUp").setActive(true);
  EXPECT_EQ(pressBack(), Calls{"Close"}) << "the pop-up first, the scene's back button not as well";
  at("PopUp").setActive(false);
  at("SecondButton").setActive(true);
  // Neither BackButton nor SecondButton sets a priority, which makes the tie; SecondButton stands
  // later in the scene text.
  EXPECT_EQ(pressBack(), Calls{"Other"}) << "on a tie, the later one in the scene";
  // Only the component goes off. The object stays visible, yet the choice falls back to
  // BackButton.
  at("SecondButton").getComponent<BackKeyButton>()->setEnabled(false);
  EXPECT_EQ(pressBack(), Calls{"Leave"}) << "a disabled one is passed over";
  // PopUp is inactive and SecondButton's component is still disabled, so this hides the last
  // candidate.
  at("BackButton").setActive(false);
  EXPECT_EQ(pressBack(), Calls{}) << "nothing showing, nothing pressed";
  EXPECT_TRUE(errors().empty());
  probe->calls.clear();
  steps(3);
  EXPECT_TRUE(probe->calls.empty()) << "no press without the key";
}

TEST_F(BackKeyButtonTest, APathToNothingIsOneErrorLine) {
  at("PopUp").setActive(true);
  // The path is looked up from the object that carries the component. "Frame" exists below PopUp
  // but has no child "Yes", so the lookup fails at its last part.
  at("PopUp").getComponent<BackKeyButton>()->button = "Frame/Yes";
  // The pop-up still wins the press by priority, and its broken path does not hand the press on to
  // the scene's back button.
  EXPECT_TRUE(pressBack().empty());
  // One line for the press, although pressBack() runs two frames.
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("no object at \"Frame/Yes\""), std::string::npos) << errors()[0];
}

}  // namespace
}  // namespace sw
