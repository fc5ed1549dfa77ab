// The four thin treatment controllers (the get-well shots, the operations, the cleanings) in
// small scenes made for each case under the real scene names and build order, with the real
// prefabs: start step, where the next button leads, the back way out, the back key, and the
// level award's wait at a rank target.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/GameFixture.h"
#include "../support/Files.h"
#include "platform/components/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"

namespace sw::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// One controller in one scene, and what its buttons must do there.
struct ControllerCase {
  const char* controller;
  const char* scene;
  // The JSON key that holds the patients group. It is data because the controllers bind it under
  // different spellings, "character" or "Characters".
  const char* patientsField;
  const char* nextMethod;
  const char* backMethod;
  const char* title;
  // False for "EyeCare", where both patient children must stay hidden whichever patient is chosen.
  bool showsPatient;
  const char* continuesTo;  // the scene the level award's continuation loads
  // The build index the trace must report along with the scene name. It has to agree with the
  // copied build.json, so a change of the build order there means a change here.
  int continuesToIndex;
};

// The real build order puts "GetWellShots" at 15 and "FootCleaningScene" at 16.
const ControllerCase kCases[] = {
    {"MouthInjection_Script", "GetWellShots", "character", "NextScene", "PreviousScene", "GIVE INJECTIONS", true,
     "Last", 17},
    {"MouthOperationScene", "HipCleaning", "Characters", "onNextClick", "PreviousScene", "CLEAN THE PATIENT", true,
     "GetWellShots", 15},
    {"MouthOperationScene", "FootSurgery", "Characters", "onNextClick", "PreviousScene", "CLEAN THE PATIENT", true,
     "FootCleaningScene", 16},
    {"Cleaning", "MouthCare", "Characters", "NextScene", "PreviousScene", "CLEAN THE PATIENT", true, "GetWellShots",
     15},
    {"CleaningMain", "FootCleaningScene", "character", "NextButton", "BackButton", "CLEAN THE PATIENT", true,
     "GetWellShots", 15},
    {"CleaningMain", "EyeCare", "character", "NextButton", "BackButton", "CLEAN THE PATIENT", false, "GetWellShots",
     15},
};

// nlohmann turns a brace list into an object when every element is a pair that starts with a
// string, so this gives {"ref": id} and not a nested array.
json ref(const char* id) { return {{"ref", id}}; }
json click(const std::string& method) { return json::array({{{"target", ref("controller")}, {"method", method}}}); }

// Sets no "id", so a caller whose button is referred to elsewhere has to add one, as
// controllerScene does for the next button.
json button(const char* name, double x, const std::string& method) {
  return {{"name", name},
          {"position", {x, -3.55}},
          {"components",
           {{{"class", "BoxCollider"}, {"size", {1.6, 1.6, 1}}}, {{"class", "Button"}, {"onClick", click(method)}}}}};
}

/// A scene with the persistent prefabs, the banner, the loading panel, the controller with two
/// hidden patients, a next button, a back button and the back pop-up wired to the controller.
json controllerScene(const ControllerCase& c) {
  // The values are references by id, so the ids "patients", "next", "ads" and "back" given below
  // must match these.
  json controller = {{"class", c.controller},
                     {c.patientsField, ref("patients")},
                     {"nextBtn", ref("next")},
                     {"Loading", ref("ads")},
                     {"BackPopUp", ref("back")}};
  // Both children start hidden, so one that is active after the load was shown by the start step
  // and not by the file.
  json patients = {{"id", "patients"},
                   {"name", "Patients"},
                   {"children", {{{"name", "Patient0"}, {"active", false}}, {{"name", "Patient1"}, {"active", false}}}}};
  json next = button("NextButton", 6.9, c.nextMethod);
  next["id"] = "next";
  // Child paths count from 0, so "1/1" is the second child of the second child. The overrides wire
  // the prefab's own buttons to this scene's controller: one gets the case's back method, the
  // other only hides the pop-up.
  json popUp = {{"prefab", "BackPopUp"},
                {"id", "back"},
                {"set",
                 {{{"path", "1/1"}, {"class", "Button"}, {"fields", {{"onClick", click(c.backMethod)}}}},
                  {{"path", "1/2"}, {"class", "Button"}, {"fields", {{"onClick", click("hideBackPopUp")}}}}}}};
  // The kite menu's wall is found by "wallHolder/wall": the id given to the PopUpWall instance,
  // then an id inside that prefab.
  return {{"objects",
           {{{"prefab", "Camera"}},
            {{"prefab", "AdDirector"}},
            {{"prefab", "PopUpWall"}, {"id", "wallHolder"}},
            {{"prefab", "KiteMenu"},
             {"set", {{{"class", "AvatarLevelScript"}, {"fields", {{"PopUp_Wall", ref("wallHolder/wall")}}}}}}},
            {{"prefab", "SceneBox"}},
            {{"prefab", "AdsLoading"}, {"id", "ads"}},
            {{"id", "controller"}, {"name", "Controller"}, {"components", {controller}}},
            patients,
            next,
            button("BackButton", -6.9, "showBackPopUp"),
            popUp}}};
}

// Runs on an asset root of its own, where the prefabs, the sounds and the build order are real and
// the scenes are generated. Files are named by scene, so two cases for the same scene would
// overwrite each other.
class MouthCleaningControllersTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    const fs::path real = fs::path(SW_SOURCE_DIR) / "assets";
    root = dir / "assets";
    // This is a real folder, not a link like the two below, because generated scenes are written
    // into it; through a link they would land among the shipped ones.
    fs::create_directories(root / "scenes");
    fs::create_directory_symlink(real / "prefabs", root / "prefabs");
    fs::create_directory_symlink(real / "sounds", root / "sounds");
    fs::copy_file(real / "scenes" / "build.json", root / "scenes" / "build.json");
    // Two places the cases lead to have no case of their own. Empty scenes are enough for them,
    // since the tests only look at which scene was loaded; the other destinations are written by
    // the next loop.
    for (const char* plain : {"Last", "StageSelection"}) write(plain, json{{"objects", json::array()}});
    for (const ControllerCase& c : kCases) write(c.scene, controllerScene(c));
    // A fatal failure in SetUp makes gtest skip the test body, so no case runs against the wrong
    // assets.
    ASSERT_TRUE(engine->scenes().setAssetRoot(root));
  }

  void write(const std::string& scene, const json& doc) {
    writeFile(root / "scenes" / (scene + ".json"), doc.dump(2));
  }

  std::string currentScene() { return engine->scenes().currentName(); }
  /// Taps the next button and returns the game time of the click.
  double pressNext() {
    tap("NextButton");
    return engine->time() - 1.0 / 60;  // tap: down, up (the click), one more step
  }

  fs::path root;
};

std::string name(const ControllerCase& c) { return std::string(c.controller) + " in " + c.scene; }

TEST_F(MouthCleaningControllersTest, StartStepShowsTitleLoadingPanelAndThePatientWhereTheSceneHasOne) {
  for (const ControllerCase& c : kCases) {
    for (int patient : {0, 1}) {
      SCOPED_TRACE(name(c) + ", patient " + std::to_string(patient));
      // Chosen before the load, because the start step picks the patient while the scene comes up.
      session().characterID = patient;
      // Without this the first event checked below could belong to the previous round's scene.
      clearTrace();
      load(c.scene);
      EXPECT_EQ(texts("error"), std::vector<std::string>{});
      ASSERT_FALSE(events().empty());
      EXPECT_EQ(events().front(), c.scene) << "the scene-start event";
      EXPECT_TRUE(at("AdsLoading").activeSelf());
      EXPECT_EQ(at("SceneBox/0").getComponent<TextMesh>()->text, c.title);
      EXPECT_EQ(at("Patients/" + std::to_string(patient)).activeSelf(), c.showsPatient);
      EXPECT_FALSE(at("Patients/" + std::to_string(1 - patient)).activeSelf());
    }
  }
}

TEST_F(MouthCleaningControllersTest, NextButtonContinuesPerControllerAndSceneWithToolProgressReset) {
  store.setInt("LevelAchieved", 4);  // 4 to 5 with target 6: no rank, the scene changes at once
  store.setInt("TargetLevel", 6);
  for (const ControllerCase& c : kCases) {
    SCOPED_TRACE(name(c));
    // Each award raises the level to 5. Without the reset the second case would go from 5 to 6,
    // reach the target and wait for the pop-up instead of changing scene at once.
    store.setInt("LevelAchieved", 4);
    load(c.scene);
    // Set after the load, so the 3 is surely in place at the click and the 0 checked below is a
    // real reset.
    session().ToolCounter = 3;
    clearTrace();
    pressNext();
    EXPECT_EQ(store.getInt("LevelAchieved"), 5);
    ASSERT_FALSE(linesOf("scene").empty());
    EXPECT_EQ(linesOf("scene").back()["name"], c.continuesTo);
    EXPECT_EQ(linesOf("scene").back()["index"], c.continuesToIndex);
    EXPECT_EQ(session().ToolCounter, 0);
  }
}

TEST_F(MouthCleaningControllersTest, BackPopUpLeavesForStageSelectionKeepingToolProgress) {
  for (const ControllerCase& c : kCases) {
    SCOPED_TRACE(name(c));
    load(c.scene);
    session().ToolCounter = 2;
    // The reference is used only until the pop-up is closed with no; after yes another scene is
    // loaded.
    GameObject& popUp = at("BackPopUp");
    tap("BackButton");
    ASSERT_TRUE(popUp.activeSelf());
    tap("BackNo");
    EXPECT_FALSE(popUp.activeSelf());
    EXPECT_EQ(currentScene(), c.scene) << "no only closes the pop-up";
    // Limits the log check at the end to the visit that leaves.
    clearTrace();
    tap("BackButton");
    tap("BackYes");
    EXPECT_EQ(currentScene(), "StageSelection");
    EXPECT_EQ(session().ToolCounter, 2);
    // Comparing the two truth values also proves that the other controllers do not write this
    // line.
    EXPECT_EQ(logged("this is StageSelection"), std::string(c.controller) == "MouthOperationScene");
  }
}

TEST_F(MouthCleaningControllersTest, BackKeyOpensAndClosesTheBackPopUp) {
  for (const ControllerCase& c : kCases) {
    SCOPED_TRACE(name(c));
    load(c.scene);
    expectBackKeyTogglesThePopUp(at("BackPopUp"), c.scene);
  }
}

struct AwardCase {
  const char* name;
  // Stored as "LevelAchieved", "TargetLevel" and "GameComplete" before the scene loads.
  int level, target, complete;
  int storedAfter;
  bool popUp;    // the level-up pop-up opens
  double delay;  // seconds from the click to the continuation's scene
};

TEST_F(MouthCleaningControllersTest, LevelAwardThatReachesTheTargetWaitsForTheRankPopUp) {
  const AwardCase awards[] = {
      {"5 to 6 reaches the target 6", 5, 6, 0, 6, true, 3.1},
      {"4 to 5 with target 6: at once", 4, 6, 0, 5, false, 0},
      {"already 32: stores nothing and still waits", 32, 32, 1, 32, false, 3.1},
  };
  // Every award runs in every case, so all three stored values are written anew each round and
  // nothing carries over from the round before.
  for (const ControllerCase& c : kCases) {
    for (const AwardCase& a : awards) {
      SCOPED_TRACE(name(c) + ": " + a.name);
      store.setInt("LevelAchieved", a.level);
      store.setInt("TargetLevel", a.target);
      store.setInt("GameComplete", a.complete);
      load(c.scene);
      clearTrace();
      const double clickedAt = pressNext();
      EXPECT_EQ(store.getInt("LevelAchieved"), a.storedAfter);
      // With no delay the empty scene "Last" may already be loaded here, so this check relies on
      // the kite menu outliving the scene that brought it.
      EXPECT_EQ(at("KiteMenu/7").activeSelf(), a.popUp) << "level-up pop-up";
      // Only a waiting award leaves the old scene up long enough to look at its next button.
      if (a.delay > 0) {
        EXPECT_EQ(currentScene(), c.scene);
        EXPECT_FALSE(at("NextButton").activeSelf()) << "the award hides the next button";
      }
      while (currentScene() == c.scene && engine->time() < clickedAt + 5) step();
      // The loop above stops after 5 s of game time, so an award that never continues fails here
      // instead of hanging. It also needs each case to lead to a scene other than its own.
      ASSERT_EQ(currentScene(), c.continuesTo);
      // The tolerance is one and a half steps, 0.025 s, so a wait of 3.1 s passes between 3.075
      // and 3.125 s.
      EXPECT_NEAR(linesOf("scene").back()["t"].get<double>() - clickedAt, a.delay, 1.5 / 60);
    }
  }
}

}  // namespace
}  // namespace sw::testing
