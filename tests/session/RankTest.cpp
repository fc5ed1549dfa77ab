// Rank progression on the real "KiteMenu", the level award earned as a player earns it: a
// treatment ("ArmInjection") finished and its next button tapped. Checked through the stored
// values, the badge row with its grey covers, the level-up pop-up and its badges, and when the
// treatment moves on; the ranking pop-up's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "../support/GameFixture.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/TextMesh.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "session/AvatarandLevelScript.h"
#include "session/GameManager.h"

namespace sw::testing {
namespace {

class RankTest : public GameFixture {
 protected:
  // The menu bar comes from the main menu and stays for the whole run, as in the game.
  void SetUp() override {
    GameFixture::SetUp();
    load("MainMenu");
    ranks = at("KiteMenu").getComponent<AvatarandLevelScript>();
    ASSERT_NE(ranks, nullptr);
  }
  /// Surgery 3 with its last step done: the next button shows, and the loading overlay that
  /// the scene's ad request put up has gone, so that a finger reaches the button.
  void finishTreatment() {
    GameManager::Instance(*engine).stageSelected = 3;
    load("ArmInjection");
    step();  // the loading panel the controller switched on starts and asks for its ad
    ASSERT_EQ(at("KiteMenu").getComponent<AvatarandLevelScript>(), ranks) << "the menu bar carried over";
    engine->sendMessage(at("InjectionScript"), "BandageCollidedWithPointer");
    GameObject& next = at("NextButton");
    ASSERT_TRUE(next.activeSelf());
    const Vec2 centre = Finger(*engine).screenOf(next.getComponent<BoxCollider>()->worldBounds().center);
    for (int i = 0; i < 5 * 60 && engine->input().pick(centre) != &next; ++i) step();
    ASSERT_EQ(engine->input().pick(centre), &next);
  }
  /// The award: the player taps the treatment's next button.
  void award() {
    finishTreatment();
    tap("NextButton");
  }
  std::string scene() { return engine->scenes().currentName(); }
  /// Plays on until the treatment has moved on to the closing scene, for at most 5 s.
  void untilTheClosingScene() {
    for (int i = 0; i < 300 && scene() != "Last"; ++i) step();
  }
  std::vector<int> highlighted() { return activeChildren("KiteMenu/6/RankFrame/Contents/Badges"); }
  std::vector<int> covered() { return activeChildren("KiteMenu/6/RankFrame/Contents/Covers"); }
  std::vector<int> levelUpBadges() { return activeChildren("KiteMenu/7/LevelUpFrame/LevelBadges"); }
  std::string text(std::string_view path) {
    auto* t = at(path).getComponent<TextMesh>();
    if (!t) throw MissingReference("test: no text mesh on " + std::string(path));
    return t->text;
  }
  static constexpr const char* kRankName = "KiteMenu/7/LevelUpFrame/RankName";
  static constexpr const char* kLevelValue = "KiteMenu/6/RankFrame/LevelValue";
  static constexpr const char* kLevelTop = "KiteMenu/6/RankFrame/LevelTop";
  bool levelUpOpen() { return at("KiteMenu/7").activeSelf(); }
  static std::vector<int> from(int k) {
    std::vector<int> v;
    for (int i = k; i < 9; ++i) v.push_back(i);
    return v;
  }

  AvatarandLevelScript* ranks = nullptr;
};

struct AwardCase {
  int level;     // before the award
  int target;    // stored before the award, as the previous award left it
  int complete;  // "GameComplete" before
  bool popUp;
  bool waits;        // the treatment stays for the pop-up instead of moving on at once
  const char* rank;  // level-up pop-up text afterwards ("" untouched)
  std::vector<int> levelBadge;
  int newTarget;
  int badge;  // highlighted badge afterwards
  int newComplete;
};

TEST_F(RankTest, LevelAwardTable) {
  const AwardCase cases[] = {
      {1, 2, 0, true, true, "Student", {0}, 4, 0, 0},
      {3, 4, 0, true, true, "Beginner", {1}, 6, 1, 0},
      {9, 10, 0, true, true, "Doctor", {4}, 12, 4, 0},
      {11, 12, 0, true, true, "Surgeon", {5}, 18, 5, 0},
      {12, 18, 0, false, false, "", {}, 18, 5, 0},  // between two targets: nothing announced
      {17, 18, 0, true, true, "Sr.Surgeon", {6}, 24, 6, 0},
      {23, 24, 0, true, true, "Specialist", {7}, 32, 7, 0},
      {31, 32, 0, true, true, "Master", {8}, 32, 8, 1},
      {32, 32, 1, false, true, "Master", {8}, 32, 8, 1},  // after completion: Master again, no pop-up
  };
  for (const AwardCase& c : cases) {
    SCOPED_TRACE("award at level " + std::to_string(c.level));
    store.setInt("LevelAchieved", c.level);
    store.setInt("TargetLevel", c.target);
    store.setInt("GameComplete", c.complete);
    finishTreatment();
    // Whatever the previous case left on the menu bar goes.
    at("KiteMenu/7").setActive(false);
    at(kRankName).getComponent<TextMesh>()->text = "";
    GameObject& levelBadges = at("KiteMenu/7/LevelUpFrame/LevelBadges");
    for (int i = 0; i < levelBadges.childCount(); ++i) levelBadges.child(i).setActive(false);
    engine->cancelInvoke(*ranks);
    clearTrace();

    tap("NextButton");

    const int level = std::min(c.level + 1, 32);
    EXPECT_EQ(store.getInt("LevelAchieved"), level) << "LevelFunction never changes the level";
    EXPECT_EQ(store.getInt("TargetLevel"), c.newTarget);
    EXPECT_EQ(store.getInt("GameComplete"), c.newComplete);
    EXPECT_EQ(levelUpOpen(), c.popUp);
    EXPECT_EQ(engine->isInvoking(*ranks, "onNextClick"), c.popUp);
    EXPECT_EQ(text(kRankName), c.rank);
    EXPECT_EQ(levelUpBadges(), c.levelBadge);
    EXPECT_EQ(logged("LevelUp"), !c.levelBadge.empty());
    EXPECT_EQ(highlighted(), std::vector<int>{c.badge});
    EXPECT_EQ(covered(), from(c.badge + 1));
    EXPECT_EQ(text(kLevelValue), std::to_string(level));
    EXPECT_EQ(text(kLevelTop), "32");
    EXPECT_EQ(scene(), c.waits ? "ArmInjection" : "Last");
    EXPECT_TRUE(texts("error").empty()) << texts("error").front();
  }
}

TEST_F(RankTest, PlayingFromTheFirstLevelToTheLastAnnouncesEachRankOnce) {
  std::vector<std::string> announced;
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE("treatment " + std::to_string(i + 1));
    award();
    if (levelUpOpen()) announced.push_back(text(kRankName));
    untilTheClosingScene();
    ASSERT_EQ(scene(), "Last");
    EXPECT_FALSE(levelUpOpen()) << "the pop-up has closed itself by the time the treatment moves on";
  }
  EXPECT_EQ(announced, (std::vector<std::string>{"Student", "Beginner", "Intern", "Junior Doctor", "Doctor", "Surgeon",
                                                 "Sr.Surgeon", "Specialist", "Master"}));
  EXPECT_EQ(store.getInt("LevelAchieved"), 32);
  EXPECT_EQ(store.getInt("TargetLevel"), 32);
  EXPECT_EQ(store.getInt("GameComplete"), 1);
  // Targets only ever moved forward through the rank levels.
  std::vector<int> targets;
  for (const auto& l : linesOf("pref"))
    if (l["key"] == "TargetLevel" && (targets.empty() || targets.back() != l["value"])) targets.push_back(l["value"]);
  EXPECT_EQ(targets, (std::vector<int>{2, 4, 6, 8, 10, 12, 18, 24, 32}));
}

TEST_F(RankTest, LevelUpPopUpClosesItselfAfterThreeSeconds) {
  award();  // 1 -> 2
  ASSERT_TRUE(levelUpOpen());
  step(170);
  EXPECT_TRUE(levelUpOpen());
  step(15);
  EXPECT_FALSE(levelUpOpen());
}

TEST_F(RankTest, RankingPopUpOpensOnlyWhenNoOtherPopUpIsOpen) {
  GameObject& popUp = at("KiteMenu/6");
  GameObject& contents = at("KiteMenu/6/RankFrame/Contents");
  struct Case {
    bool levelUp, profile, opens;
  };
  for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
    SCOPED_TRACE(std::to_string(c.levelUp) + "/" + std::to_string(c.profile));
    at("KiteMenu/7").setActive(c.levelUp);
    at("KiteMenu/3").setActive(c.profile);
    popUp.setActive(false);
    contents.setLocalPosition({0, -2.5f, -0.1f});
    clearTrace();
    tap("RankButton");
    EXPECT_EQ(popUp.activeSelf(), c.opens);
    EXPECT_EQ(events(), c.opens ? std::vector<std::string>{"RankingPopupBtn_Clicked"} : std::vector<std::string>{});
    EXPECT_EQ(contents.localPosition() == Vec3(0, 0, 0), c.opens) << "opening scrolls the contents back";
  }
  clearTrace();
  tap("RankClose");
  EXPECT_FALSE(popUp.activeSelf());
  EXPECT_EQ(events(), std::vector<std::string>{"RankingPopupCloseBtn_Clicked"});
}

// A broken badge row ends the award's step at the first missing cover: what was stored stays,
// and the treatment does not move on.
TEST_F(RankTest, TooFewGreyCoversEndTheAwardAtTheFirstMissingOne) {
  store.setInt("LevelAchieved", 12);
  store.setInt("TargetLevel", 18);
  ranks->GreyBackGrounds.resize(4);
  finishTreatment();
  clearTrace();
  tap("NextButton");
  EXPECT_EQ(texts("error").size(), 1u);
  EXPECT_EQ(store.getInt("LevelAchieved"), 13);
  EXPECT_EQ(store.getInt("TargetLevel"), 18) << "the target was stored before the badges";
  EXPECT_TRUE(highlighted().empty()) << "badge 5 is never reached";
  EXPECT_EQ(text(kLevelValue), "1") << "the counters are left as they were";
  step(4 * 60);
  EXPECT_EQ(scene(), "ArmInjection");
}

}  // namespace
}  // namespace sw::testing
