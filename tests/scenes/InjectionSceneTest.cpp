// Surgery 3 on the real "ArmInjection" scene, played with the finger through the engine:
// the patient per surgery, the gel that fades only with the third shot, the show-next-tool
// step, the level award with its 3.1 s wait at a rank target, and the back way out by the
// buttons and by the back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "effects/FadeOut.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "scenes/InjectionScene.h"
#include "session/GameManager.h"

namespace sw::testing {
namespace {

class InjectionSceneTest : public GameFixture {
 protected:
  /// Surgery 3 with the given patient; the scene started and its slides done.
  void openSurgery3(int patient = 0) {
    session().stageSelected = 3;
    session().characterID = patient;
    load("ArmInjection");
    scene = engine->findObjectOfType<InjectionScene>();
    ASSERT_NE(scene, nullptr);
    seconds(1.2);
  }

  static Vec3 centre(GameObject& o) { return o.getComponent<BoxCollider>()->worldBounds().center; }
  /// The finger from the centre of `from`'s box to the centre of `to`'s, in 20 moves.
  void drag(GameObject& from, GameObject& to) {
    const Vec3 a = centre(from), b = centre(to);
    finger->down(a);
    for (int i = 1; i <= 20; ++i) finger->moveTo(a + (b - a) * (static_cast<float>(i) / 20));
    finger->up();
  }
  /// Holds the tool by its centre until its pick-up turn is done, then brings `part` onto
  /// the centre of `zone` and lets go.
  void bringPart(GameObject& tool, GameObject& part, GameObject& zone) {
    finger->down(tool.position());
    finger->hold(20);
    const Vec3 partOffset = part.position() - tool.position();
    finger->moveTo(centre(zone) - partOffset);
    finger->hold(2);
    finger->up();
  }

  // --- the treatment, step by step ---------------------------------------------------------
  void doGel() {
    tap("Cap");
    drag(at("PickerTip"), at("Cotton"));
    drag(at("PickerTip"), at("GelBottle"));
    seconds(3.6);  // the dip, then the sparkle that brings the pointer
    drag(at("CottonTip"), at("ArmPointer"));
  }
  /// Shot n (from 1): the syringe into its vial, then the filled syringe onto the arm.
  void giveShot(int n) {
    const std::string k = std::to_string(n);
    bringPart(at("Syringe" + k), at("SyringeTip" + k), at("Medicine" + k));
    seconds(2.6);  // the filling
    bringPart(at("Filling" + k), at("FillingTip" + k), at("ArmPointer"));
  }

  FadeOut& gelFade() { return *scene->gel->getComponent<FadeOut>(); }
  float gelAlpha() { return scene->gel->getComponent<SpriteRenderer>()->color.a; }
  GameObject& group(int i) { return *scene->gpTools[static_cast<size_t>(i)]; }
  std::string currentScene() { return engine->scenes().currentName(); }

  InjectionScene* scene = nullptr;
};

TEST_F(InjectionSceneTest, Surgery3ShowsTheChosenPatientsArm) {
  for (int patient : {0, 1}) {
    SCOPED_TRACE(patient);
    openSurgery3(patient);
    GameObject& group = *scene->characters[1];
    EXPECT_TRUE(group.activeSelf());
    EXPECT_EQ(group.child(patient).activeSelf(), true);
    EXPECT_EQ(group.child(1 - patient).activeSelf(), false);
    EXPECT_FALSE(scene->characters[0]->activeSelf());
    // The scene-start event, then the ad the scene's loading panel asks for.
    const std::vector<std::string> ev = events();
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(ev.end() - 3, ev.end()),
              (std::vector<std::string>{"ArmInjection", "AdRequested_Scene_Interstitial", "AdRequested"}));
    EXPECT_TRUE(at("AdsLoading").activeSelf());
  }
}

struct PatientCase {
  int stage, character;
  int group;    // the group shown; -1: none
  int patient;  // its child shown; -1: none
};

// Element stageSelected - 2 is the group; for surgery 2 the group itself is the patient.
TEST_F(InjectionSceneTest, PatientGroupPerSurgery) {
  ASSERT_TRUE(engine->scenes().setAssetRoot(std::filesystem::path(SW_SOURCE_DIR) / "tests/fixtures/injection"));
  const PatientCase cases[] = {
      {2, 0, 0, -1}, {2, 1, 0, -1}, {3, 0, 1, 0}, {3, 1, 1, 1}, {4, 1, 2, 1}, {1, 0, -1, -1},
  };
  for (const PatientCase& c : cases) {
    SCOPED_TRACE("surgery " + std::to_string(c.stage) + ", patient " + std::to_string(c.character));
    session().stageSelected = c.stage;
    session().characterID = c.character;
    clearTrace();
    load("InjectionPatients");
    for (int g = 0; g < 3; ++g) {
      GameObject& group = at("Group" + std::to_string(g));
      EXPECT_EQ(group.activeSelf(), g == c.group) << "group " << g;
      for (int k = 0; k < 2; ++k)
        EXPECT_EQ(group.child(k).activeSelf(), g == c.group && k == c.patient) << "group " << g << " child " << k;
    }
    EXPECT_EQ(texts("error").empty(), c.group >= 0) << "a surgery without a group ends the start step";
  }
}

TEST_F(InjectionSceneTest, PlaysThroughToLastAndTheGelFadesOnlyWithTheThirdShot) {
  openSurgery3();
  ASSERT_TRUE(group(0).activeSelf());
  doGel();
  seconds(1);
  EXPECT_TRUE(scene->gel->activeSelf()) << "the rubbing brings the gel";
  seconds(3);
  EXPECT_EQ(trace->count("log", "show tool number = 0"), 1u);
  EXPECT_EQ(session().ToolCounter, 1);
  EXPECT_FALSE(group(0).activeSelf());
  EXPECT_TRUE(group(1).activeSelf());
  ASSERT_GE(gelAlpha(), 1.0f) << "faded in while rubbing";
  EXPECT_FALSE(gelFade().enabled());

  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("shot " + std::to_string(n));
    seconds(1.2);  // the next syringe and vial slide in
    giveShot(n);
    seconds(1);  // past the shot's effect on the arm
    if (n < 3) {
      EXPECT_FALSE(gelFade().enabled()) << "no fade before the third shot";
      EXPECT_GE(gelAlpha(), 1.0f);
    } else {
      EXPECT_TRUE(gelFade().enabled()) << "the third shot fades the gel";
      EXPECT_LT(gelAlpha(), 1.0f);
    }
    seconds(2.5);  // the syringe leaves, the next group comes
    EXPECT_EQ(scene->injection_Number, n);
    EXPECT_EQ(session().ToolCounter, n + 1);
    EXPECT_TRUE(group(n + 1).activeSelf());
    EXPECT_FALSE(group(n).activeSelf());
  }
  EXPECT_LE(gelAlpha(), 0.0f) << "gone by the end of the third shot";
  EXPECT_FALSE(gelFade().enabled());

  seconds(1.2);
  drag(at("BandagePad"), at("ArmPointer"));
  EXPECT_TRUE(scene->bandage->activeSelf());
  EXPECT_FALSE(scene->bandageBtn->activeSelf());
  EXPECT_FALSE(scene->armPointer->activeSelf());
  EXPECT_TRUE(scene->Balloons->activeSelf());
  ASSERT_TRUE(scene->nextButton->activeSelf());
  EXPECT_EQ(texts("error"), std::vector<std::string>{});

  tap("NextButton");  // a fresh player: level 1 to 2 reaches the first rank
  EXPECT_EQ(store.getInt("LevelAchieved"), 2);
  seconds(3.2);
  EXPECT_EQ(currentScene(), "Last");
  EXPECT_EQ(session().ToolCounter, 0);
}

TEST_F(InjectionSceneTest, ShowNextToolStepLogsSwitchesGroupsAndEndsPastTheLastGroup) {
  openSurgery3();
  engine->sendMessage(at("InjectionScript"), "callShowNextTool");
  EXPECT_TRUE(logged("show tool number = 0"));
  EXPECT_EQ(session().ToolCounter, 1);
  EXPECT_FALSE(group(0).activeSelf());
  EXPECT_TRUE(group(1).activeSelf());

  // Past the last group the step ends where the list does: nothing more is shown.
  session().ToolCounter = 4;
  group(1).setActive(false);
  group(4).setActive(true);
  engine->sendMessage(at("InjectionScript"), "callShowNextTool");
  EXPECT_TRUE(logged("show tool number = 4"));
  EXPECT_EQ(session().ToolCounter, 5);
  EXPECT_FALSE(group(4).activeSelf());
  ASSERT_EQ(texts("error").size(), 1u);
  EXPECT_NE(texts("error")[0].find("gpTools has no element 5"), std::string::npos) << texts("error")[0];
}

struct AwardCase {
  const char* name;
  int level, target, complete;
  int storedAfter;     // "LevelAchieved" after the award
  bool writesLevel;    // the award stores a level at all
  bool popUp;          // the level-up pop-up opens
  double delay;        // seconds from the award to "Last"
};

TEST_F(InjectionSceneTest, LevelAwardWaitsForTheRankPopUpOnlyAtATarget) {
  const AwardCase cases[] = {
      {"31 to 32 reaches Master", 31, 32, 0, 32, true, true, 3.1},
      {"already 32: stores nothing, still waits", 32, 32, 1, 32, false, false, 3.1},
      {"4 to 5 with target 6: at once", 4, 6, 0, 5, true, false, 0},
  };
  for (const AwardCase& c : cases) {
    SCOPED_TRACE(c.name);
    store.setInt("LevelAchieved", c.level);
    store.setInt("TargetLevel", c.target);
    store.setInt("GameComplete", c.complete);
    session().ToolCounter = 4;
    openSurgery3();
    engine->sendMessage(at("InjectionScript"), "BandageCollidedWithPointer");
    clearTrace();
    tap("NextButton");
    if (c.delay > 0) {
      EXPECT_FALSE(scene->nextButton->activeSelf()) << "the award hides the next button";
    }
    EXPECT_EQ(store.getInt("LevelAchieved"), c.storedAfter);
    bool wroteLevel = false;
    for (const auto& l : linesOf("pref"))
      if (l["key"] == "LevelAchieved") wroteLevel = true;
    EXPECT_EQ(wroteLevel, c.writesLevel);
    EXPECT_EQ(at("KiteMenu/7").activeSelf(), c.popUp) << "level-up pop-up";

    // Time the scene change from the step of the click.
    const double clickedAt = engine->time() - 1.0 / 60;  // tap: down, up (the click), one more step
    while (currentScene() == "ArmInjection" && engine->time() < clickedAt + 5) step();
    ASSERT_EQ(currentScene(), "Last");
    EXPECT_NEAR(linesOf("scene").back()["t"].get<double>() - clickedAt, c.delay, 1.5 / 60);
    EXPECT_EQ(session().ToolCounter, 0);
  }
}

TEST_F(InjectionSceneTest, LevelAwardWithoutKiteMenuStoresTheLevelAndStays) {
  store.setInt("LevelAchieved", 4);
  openSurgery3();
  at("KiteMenu").setActive(false);
  engine->sendMessage(at("InjectionScript"), "NextScene");
  seconds(4);
  EXPECT_EQ(store.getInt("LevelAchieved"), 5);
  EXPECT_EQ(currentScene(), "ArmInjection");
  ASSERT_FALSE(texts("error").empty());
  EXPECT_NE(texts("error").back().find("KiteMenu"), std::string::npos);
}

TEST_F(InjectionSceneTest, BackPopUpLeavesForStageSelectionAndResetsTheToolCounter) {
  openSurgery3();
  engine->sendMessage(at("InjectionScript"), "callShowNextTool");
  engine->sendMessage(at("InjectionScript"), "callShowNextTool");
  ASSERT_EQ(session().ToolCounter, 2);

  tap("BackButton");
  EXPECT_TRUE(scene->BackPopUp->activeSelf());
  tap("BackNo");
  EXPECT_FALSE(scene->BackPopUp->activeSelf());
  EXPECT_EQ(currentScene(), "ArmInjection") << "no only closes the pop-up";
  tap("BackButton");
  tap("BackYes");
  EXPECT_EQ(currentScene(), "StageSelection");
  EXPECT_EQ(session().ToolCounter, 0);

  // The next visit hands out the first group again.
  openSurgery3();
  EXPECT_TRUE(group(0).activeSelf());
  engine->sendMessage(at("InjectionScript"), "callShowNextTool");
  EXPECT_TRUE(logged("show tool number = 0"));
  EXPECT_TRUE(group(1).activeSelf());
}

TEST_F(InjectionSceneTest, BackKeyOpensAndClosesTheBackPopUp) {
  openSurgery3();
  ASSERT_FALSE(scene->BackPopUp->activeSelf());
  expectBackKeyTogglesThePopUp(*scene->BackPopUp, "ArmInjection");
}

}  // namespace
}  // namespace sw::testing
