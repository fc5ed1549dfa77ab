#pragma once
// The operation scenes whose tools do all the work (the foot and the hip): this controller
// shows the title and the patient, runs the level award from the next button and goes on to
// build index 15 from the hip scene ("HipCleaning"), to 16 from any other.
#include "platform/core/Handle.h"
#include "scenes/TreatmentController.h"

namespace sw {

template <class T>
class Binder;

class MouthOperationScene : public TreatmentController {
 public:
  ObjectRef Characters;  // the patients: child characterID is this scene's patient
  ObjectRef nextBtn;
  ObjectRef Loading;
  ObjectRef BackPopUp;

  /// Build index after the hip scene, and after every other scene with this controller.
  static constexpr int kAfterHip = 15;
  static constexpr int kAfterOthers = 16;

  void start() override;

  void showBackPopUp();
  void hideBackPopUp();
  void onNextClick();
  void GoToNextLevel();
  void PreviousScene();

  static void bind(Binder<MouthOperationScene>& b);

 protected:
  const ObjectRef* backPopUpForKey() const override { return &BackPopUp; }
};

}  // namespace sw
