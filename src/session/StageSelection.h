#pragma once
// "StageSelection": the row of surgery buttons. Surgeries 1, 4 and 5 start locked and are
// unlocked for good by a rewarded video; an unlocked surgery goes to the stage splash. The
// ad manager reports the video's outcome on the object "MainScript" that carries this.
//
// Where no rewarded video can be shown (no unit, ads off, or none loaded), a locked surgery
// would stay locked for good, so it is earned by play instead: each finished treatment
// unlocks the first one still locked (earnByPlay), and the row opens its padlock, with a
// sound, the next time it shows. After the blood report has advised an injection, a hand
// points at the arm injection until a surgery is chosen.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

/// The surgery that finishing a treatment earned, until the row has opened its padlock. The
/// engine keeps it (services().state), as it keeps the session.
struct EarnedSurgery {
  int stage = 0;  // 0: none waiting
};

class StageSelection : public Component {
 public:
  std::vector<ObjectRef> levels;  // element s - 1: button of surgery s (named "s"); child 0 its lock
  ObjectRef BackPopUp;
  ObjectRef Congrats_popup;       // child 0: unlock content, child 1: no-video content
  ObjectRef Loading;              // the ad loading panel
  ObjectRef InjectionHint;        // optional: a hand on the arm injection while one is advised
  int StageNumber = 0;            // the surgery last pressed

  /// Build index of the stage splash that every surgery starts from.
  static constexpr int kStageSplashIndex = 8;
  /// The earned surgery's padlock: shown shut this long, then open this long, then gone.
  static constexpr float kLockShutSeconds = 0.6f;
  static constexpr float kLockOpenSeconds = 0.7f;

  /// True when a rewarded video could be shown now: the ad manager is there, ads are on and
  /// a video is loaded.
  static bool rewardedReady(Engine& engine);
  /// A treatment is finished: where no rewarded video can be shown, the first surgery still
  /// locked (1, 4, 5 in order) is stored as unlocked and left for the row to open. Returns it,
  /// 0 when nothing was earned.
  static int earnByPlay(Engine& engine);

  void start() override;

  /// `obj` is the pressed surgery button; its name is the surgery number.
  void StartMission(ObjectRef obj);
  void PreviousScene();
  void showBackPopUp();
  void hideBackPopUp();
  void ShowCongrats_popup();
  void HideCongrats_popup();
  /// From the ad manager once a rewarded video has started: unlocks surgery StageNumber.
  void UnlockStage();
  /// From the ad manager when no rewarded video is ready.
  void showAdNotAvailable();
  /// The earned surgery's padlock opens (picture and sound), then goes.
  void OpenEarnedLock();
  void HideEarnedLock();

  static void bind(Binder<StageSelection>& b);

 private:
  GameObject& lockOf(int stage) const;
  void startSurgery();
  int opening_ = 0;  // the surgery whose padlock is opening
};

}  // namespace sw
