#pragma once
// The cleaning scenes whose tools do all the work (the mouth, the bee sting, the eyes): this
// controller shows the title and the patient, runs the level award from the next button and
// goes on to the get-well shots at build index 15.
#include "platform/core/Handle.h"
#include "scenes/TreatmentController.h"

namespace sw {

template <class T>
class Binder;

class Cleaning : public TreatmentController {
 public:
  ObjectRef Characters;  // the patients: child characterID is this scene's patient
  ObjectRef nextBtn;
  ObjectRef BackPopUp;
  ObjectRef Loading;

  static constexpr int kNextIndex = 15;

  void start() override;

  void showBackPopUp();
  void hideBackPopUp();
  void NextScene();
  void GoToNextLevel();
  void PreviousScene();

  static void bind(Binder<Cleaning>& b);

 protected:
  const ObjectRef* backPopUpForKey() const override { return &BackPopUp; }
};

}  // namespace sw
