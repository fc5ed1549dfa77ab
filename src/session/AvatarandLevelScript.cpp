/*
 * Works out the rank display from two stored numbers, the level and the next target.
 * LevelFunction, run at start and after each award, first announces a rank if the two are equal,
 * then moves the target on and redraws badges and counters. That order matters, because moving the
 * target ends the equality that triggers the announcement.
 */
#include "session/AvatarandLevelScript.h"

#include <string>

#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "session/Prefs.h"
#include "session/SceneStart.h"

namespace sw {

void AvatarandLevelScript::start() {
  if (prefs::getInt(engine(), prefs::kLevelAchieved) == 0) prefs::setInt(engine(), prefs::kLevelAchieved, 1);
  LevelFunction();
}

// Every test reads the store afresh: the values may have changed between two of them.
void AvatarandLevelScript::LevelFunction() {
  Engine& e = engine();
  auto level = [&] { return prefs::getInt(e, prefs::kLevelAchieved); };
  auto target = [&] { return prefs::getInt(e, prefs::kTargetLevel); };

  // Keeps a level of 0 or 1 from equalling the target, so nothing is announced before level 2.
  if (level() <= 1) prefs::setInt(e, prefs::kTargetLevel, 2);

  // Example: level 6 with target 6 announces "Intern", and the band 6 to 7 below then stores 8. A
  // second call compares 6 with 8 and announces nothing.
  if (level() == target()) {
    log("LevelUp");
    GameObject& levelBadges = *LevelBadges;
    for (int i = 0; i < levelBadges.childCount(); ++i) levelBadges.child(i).setActive(false);
    // The flag is set further down, so the first arrival at 32 still opens the pop-up and later
    // calls do not.
    if (prefs::getInt(e, prefs::kGameComplete) != 1) {
      LevelUp->setActive(true);
      invoke("onNextClick", 3.0f);
    }
    for (int k = 0; k < 8; ++k) {
      if (kRanks[static_cast<size_t>(k)].reachedAt == target()) {
        Rank->text = std::string(kRanks[static_cast<size_t>(k)].name);
        LevelBadges->child(k).setActive(true);
      }
    }
    if (target() == kTopLevel) {
      prefs::setInt(e, prefs::kGameComplete, 1);
      Rank->text = "Master";
      LevelBadges->child(8).setActive(true);
    }
  }

  const int l = level();
  if (l >= kTopLevel) {
    showBadges(8);
  } else {
    // The bands cover 2 to 31 without gaps: level 20 falls in 18 to 23, stores target 24 and shows
    // badge 6. Level 1 matches none, so the badges stay untouched.
    for (int k = 0; k < 8; ++k) {
      const RankInfo& r = kRanks[static_cast<size_t>(k)];
      if (l >= r.reachedAt && l <= r.bandEnd) {
        prefs::setInt(e, prefs::kTargetLevel, r.nextTarget);
        showBadges(k);
        break;
      }
    }
  }

  TargetLevel->text = "32";
  LevelAchieved->text = std::to_string(level());
}

void AvatarandLevelScript::showBadges(int rank) {
  GameObject& badges = *Badges;
  for (int i = 0; i < badges.childCount(); ++i) {
    if (static_cast<size_t>(i) >= GreyBackGrounds.size())
      throw MissingReference("GreyBackGrounds has no element " + std::to_string(i));
    // For rank 2, covers 0 to 2 go off and the higher ones come on. GreyBackGrounds needs an entry
    // for each child of Badges, or the loop throws partway.
    GreyBackGrounds[static_cast<size_t>(i)]->setActive(i > rank);
    badges.child(i).setActive(false);
  }
  badges.child(rank).setActive(true);
}

void AvatarandLevelScript::ShowRankingPopup() {
  // The ranking pop-up does not open over the level-up or profile pop-up.
  if (LevelUp->activeSelf() || Profile->activeSelf()) return;
  scene_start::logEvent(*this, "RankingPopupBtn_Clicked");
  PopUp->setActive(true);
  Contents->setLocalPosition({0, 0, 0});
}

void AvatarandLevelScript::onCrossClick() {
  scene_start::logEvent(*this, "RankingPopupCloseBtn_Clicked");
  PopUp->setActive(false);
}

void AvatarandLevelScript::onNextClick() { LevelUp->setActive(false); }

void AvatarandLevelScript::bind(Binder<AvatarandLevelScript>& b) {
  b.field("Badges", &AvatarandLevelScript::Badges);
  b.field("PopUp", &AvatarandLevelScript::PopUp);
  b.field("LevelUp", &AvatarandLevelScript::LevelUp);
  b.field("LevelBadges", &AvatarandLevelScript::LevelBadges);
  b.field("GreyBackGrounds", &AvatarandLevelScript::GreyBackGrounds);
  b.field("Profile", &AvatarandLevelScript::Profile);
  b.field("Contents", &AvatarandLevelScript::Contents);
  b.field("TargetLevel", &AvatarandLevelScript::TargetLevel);
  b.field("LevelAchieved", &AvatarandLevelScript::LevelAchieved);
  b.field("Rank", &AvatarandLevelScript::Rank);
  b.method("LevelFunction", &AvatarandLevelScript::LevelFunction);
  b.method("ShowRankingPopup", &AvatarandLevelScript::ShowRankingPopup);
  b.method("onCrossClick", &AvatarandLevelScript::onCrossClick);
  // LevelFunction's 3 s timer calls this by its string name to close the level-up pop-up.
  b.method("onNextClick", &AvatarandLevelScript::onNextClick);
}

SW_REGISTER_COMPONENT(AvatarandLevelScript);

}  // namespace sw
