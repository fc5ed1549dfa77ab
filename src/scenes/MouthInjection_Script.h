#pragma once
// The get-well shots that close most surgeries: the scene's tools (the antiseptic cap, the
// swab picker, the syringes) do the work and bring in the next button; this controller shows
// the title and the patient, runs the level award and goes on to "Last".
#include "platform/core/Handle.h"
#include "scenes/TreatmentController.h"

namespace sw {

template <class T>
class Binder;

class MouthInjection_Script : public TreatmentController {
 public:
  ObjectRef character;  // the patients: child characterID is this scene's patient
  ObjectRef nextBtn;
  ObjectRef Loading;
  ObjectRef BackPopUp;

  void start() override;

  void showBackPopUp();
  void hideBackPopUp();
  void NextScene();
  void GoToNextLevel();
  void PreviousScene();

  static void bind(Binder<MouthInjection_Script>& b);

 protected:
  const ObjectRef* backPopUpForKey() const override { return &BackPopUp; }
};

}  // namespace sw
