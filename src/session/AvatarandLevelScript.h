#pragma once
// The rank progression on "KiteMenu": turns the stored level (1 to 32) into one of nine
// ranks, announces a reached rank with the level-up pop-up, keeps the ranking pop-up's badge
// row and counters current and marks the game complete at level 32.
//
// Ranks: the level announces rank k when it reaches the rank's level; inside the rank's band
// rank k is the current badge and the band's next target is stored as "TargetLevel".
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;
class TextMesh;

class AvatarandLevelScript : public Component {
 public:
  struct RankInfo {
    std::string_view name;
    int reachedAt;   // the level that announces it
    int bandEnd;     // last level of its band
    int nextTarget;  // "TargetLevel" stored in its band; 0 for the last rank (unchanged)
  };
  static constexpr int kTopLevel = 32;
  static constexpr std::array<RankInfo, 9> kRanks{{
      {"Student", 2, 3, 4},
      {"Beginner", 4, 5, 6},
      {"Intern", 6, 7, 8},
      {"Junior Doctor", 8, 9, 10},
      {"Doctor", 10, 11, 12},
      {"Surgeon", 12, 17, 18},
      {"Sr.Surgeon", 18, 23, 24},
      {"Specialist", 24, 31, 32},
      {"Master", 32, 0x7fffffff, 0},
  }};

  ObjectRef Badges;                       // ranking pop-up: child k the badge of rank k
  ObjectRef PopUp;                        // the ranking pop-up
  ObjectRef LevelUp;                      // the level-up pop-up
  ObjectRef LevelBadges;                  // level-up pop-up: child k the badge of rank k
  std::vector<ObjectRef> GreyBackGrounds; // grey cover i over badge i of Badges
  ObjectRef Profile;                      // the profile pop-up
  ObjectRef Contents;                     // scrollable contents of the ranking pop-up
  Ref<TextMesh> TargetLevel;              // always "32"
  Ref<TextMesh> LevelAchieved;            // the current level
  Ref<TextMesh> Rank;                     // rank name in the level-up pop-up

  void start() override;

  /// Recomputes rank, badges, texts and target from the stored level; opens the level-up
  /// pop-up when the level equals the stored target (until the game is complete).
  void LevelFunction();
  void ShowRankingPopup();
  void onCrossClick();
  void onNextClick();

  static void bind(Binder<AvatarandLevelScript>& b);

 private:
  void showBadges(int rank);
};

}  // namespace sw
