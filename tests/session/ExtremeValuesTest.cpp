// Session and stored values at the ends of their range: no arithmetic on them wraps, an index
// made from them is checked before use, and a stored level or target outside its range is
// repaired once when read.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "session/AvatarandLevelScript.h"
#include "session/GameManager.h"
#include "session/LastScene.h"
#include "session/Prefs.h"
#include "session/Splash_Script.h"

namespace sw::testing {
namespace {

class ExtremeValuesTest : public GameFixture {
 protected:
  // Matches a fragment anywhere in an error line, so a case can quote only the telling part of the
  // message.
  bool errorSays(std::string_view text) const {
    for (const std::string& e : texts("error"))
      if (e.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ExtremeValuesTest, AStageOutsideTheScenesIsRefusedNamingItsValue) {
  struct Case {
    const char* scene;
    int stage;
    const char* says;
  };
  // The element looked up lies two below the stage: INT_MAX asks for 2147483645. INT_MIN and
  // INT_MIN + 1 would both overflow on that subtraction, so the expected message names the stage
  // itself, not an index worked out from it.
  const Case cases[] = {
      {"ArmInjection", INT_MIN, "stageSelected -2147483648 names no patient group"},
      {"ArmInjection", INT_MIN + 1, "stageSelected -2147483647 names no patient group"},
      {"ArmInjection", INT_MAX, "characters has no element 2147483645"},
      {"StageSplash", INT_MIN, "stageSelected -2147483648 names no surgery"},
      {"StageSplash", INT_MAX, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.stage));
    // A fresh session keeps the previous case's state out of this one. The stage has to be set
    // before load(), because loading the scene is what provokes the message, and the trace is
    // emptied in between so that the count below covers this load alone.
    session() = GameManager{};
    session().stageSelected = c.stage;
    clearTrace();
    load(c.scene);
    EXPECT_TRUE(errorSays(c.says)) << (texts("error").empty() ? "no error line" : texts("error").front());
    EXPECT_EQ(texts("error").size(), 1u) << "one line for the refused value";
  }
}

TEST_F(ExtremeValuesTest, TheSurgerySceneAfterTheSplashIsNotReachedByAWrappedIndex) {
  // A valid stage lets the splash load without trouble; the extreme value is put in only
  // afterwards, so NextScene is the step that has to refuse it.
  session().stageSelected = 2;
  load("StageSplash");
  session().stageSelected = INT_MAX;
  clearTrace();
  auto* splash = engine->findObjectOfType<Splash_Script>();
  ASSERT_NE(splash, nullptr);
  engine->callMethod(*splash, "NextScene");
  // Gives a scene change requested by NextScene a frame to happen in, so the unchanged scene name
  // below is not merely a check made too early.
  step();
  EXPECT_TRUE(errorSays("stageSelected 2147483647 names no surgery scene"));
  EXPECT_EQ(engine->scenes().currentName(), "StageSplash");
}

TEST_F(ExtremeValuesTest, TheNextPatientCounterStopsAtItsTop) {
  load("Last");
  auto* last = engine->findObjectOfType<LastScene>();
  ASSERT_NE(last, nullptr);
  // One below the top: the first call still adds one and reaches INT_MAX, while the second would
  // overflow if it added again.
  session().showRatePopUpInteger = INT_MAX - 1;
  engine->callMethod(*last, "NextPatient");
  EXPECT_EQ(session().showRatePopUpInteger, INT_MAX);
  EXPECT_FALSE(logged("LastScene: showRatePopUpInteger stays at"));
  engine->callMethod(*last, "NextPatient");
  EXPECT_EQ(session().showRatePopUpInteger, INT_MAX);
  EXPECT_TRUE(logged("LastScene: showRatePopUpInteger stays at 2147483647"));
}

// The rank table decides which targets are sound; a repaired pair is what the rank rules
// would have stored for that level.
TEST_F(ExtremeValuesTest, StoredLevelAndTargetOutsideTheirRangeAreRepairedOnceWhenRead) {
  struct Case {
    int level, target;
    int wantLevel, wantTarget;
    int lines;  // repair lines logged
  };
  // The rows cover either value being bad, or both. For 33 / 99 each is repaired with its own
  // line, hence 2. For 5 / 5 the level is fine but the target is not sound for it and becomes 6,
  // whereas 4 / 4 and 31 / 32 are sound and log nothing.
  const Case cases[] = {
      {-5, 2, 1, 2, 1},       {0, 2, 1, 2, 1},          {33, 32, 32, 32, 1},
      {INT_MAX, 32, 32, 32, 1}, {INT_MIN, 2, 1, 2, 1},   {5, 5, 5, 6, 1},
      {13, 7, 13, 18, 1},     {20, INT_MAX, 20, 24, 1}, {33, 99, 32, 32, 2},
      {1, 0, 1, 2, 1},        {31, 32, 31, 32, 0},      {4, 4, 4, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.target));
    // Written straight to the store, so the bad pair is really on file before prefs reads it.
    store.setInt("LevelAchieved", c.level);
    store.setInt("TargetLevel", c.target);
    clearTrace();
    // The target is read first, while the stored level may still be bad, so its repair cannot
    // count on an earlier read of the level: 33 / 99 must give 32 right away.
    EXPECT_EQ(prefs::getInt(*engine, prefs::kTargetLevel), c.wantTarget);
    EXPECT_EQ(prefs::getInt(*engine, prefs::kLevelAchieved), c.wantLevel);
    EXPECT_EQ(store.getInt("LevelAchieved"), c.wantLevel) << "written back";
    EXPECT_EQ(store.getInt("TargetLevel"), c.wantTarget) << "written back";
    int repairs = 0;
    // rfind with position 0 can match only at the start of the line, so this counts the lines that
    // begin with the prefix.
    for (const std::string& t : texts("log")) repairs += t.rfind("prefs: stored ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(repairs, c.lines);
    // The trace is not cleared before this second pair of reads, so the total must stay at
    // c.lines; another repair would raise it.
    prefs::getInt(*engine, prefs::kTargetLevel);
    prefs::getInt(*engine, prefs::kLevelAchieved);
    int again = 0;
    for (const std::string& t : texts("log")) again += t.rfind("prefs: stored ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(again, c.lines) << "once: the repaired values are sound";
  }
  // Never written: nothing to repair, nothing written.
  store.deleteKey("LevelAchieved");
  store.deleteKey("TargetLevel");
  // An absent level is not the same as a stored 0: the stored 0 above is repaired to 1, while a
  // missing key reads as 0 and must stay missing.
  EXPECT_EQ(prefs::getInt(*engine, prefs::kLevelAchieved), 0);
  EXPECT_EQ(prefs::getInt(*engine, prefs::kTargetLevel), 0);
  EXPECT_FALSE(store.hasKey("LevelAchieved"));
  EXPECT_FALSE(store.hasKey("TargetLevel"));
}

TEST_F(ExtremeValuesTest, TheMenuRepairsANegativeLevelAndLeavesSoundOnesAlone) {
  store.setInt("LevelAchieved", -5);
  store.setInt("TargetLevel", 2);
  load("MainMenu");
  EXPECT_EQ(store.getInt("LevelAchieved"), 1);
  // Every sound level keeps its target as the rank rules stored it.
  for (int level = 1; level <= AvatarandLevelScript::kTopLevel; ++level) {
    // Only the level is rewritten in each round, and reading it back must return it unchanged with
    // an empty log. The top level counts as sound, so the loop includes it.
    store.setInt("LevelAchieved", level);
    clearTrace();
    EXPECT_EQ(prefs::getInt(*engine, prefs::kLevelAchieved), level);
    EXPECT_TRUE(texts("log").empty());
  }
}

}  // namespace
}  // namespace sw::testing
