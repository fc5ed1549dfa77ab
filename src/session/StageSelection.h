#pragma once
// "StageSelection": the row of surgery buttons. Surgeries 1, 4 and 5 start locked and are
// unlocked for good by a rewarded video; an unlocked surgery goes to the stage splash. The
// ad manager reports the video's outcome on the object "MainScript" that carries this.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class StageSelection : public Component {
 public:
  std::vector<ObjectRef> levels;  // element s - 1: button of surgery s (named "s"); child 0 its lock
  ObjectRef BackPopUp;
  ObjectRef Congrats_popup;       // child 0: unlock content, child 1: no-video content
  ObjectRef Loading;              // the ad loading panel
  int StageNumber = 0;            // the surgery last pressed

  /// Build index of the stage splash that every surgery starts from.
  static constexpr int kStageSplashIndex = 8;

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

  static void bind(Binder<StageSelection>& b);

 private:
  GameObject& lockOf(int stage) const;
};

}  // namespace sw
