#pragma once
// The foot cleaning after the foot surgery (and any scene that reuses its controller): the
// title, the patient only in "FootCleaningScene" (elsewhere the scene shows its own picture),
// the level award from the next button and on to the get-well shots at build index 15.
#include "platform/core/Handle.h"
#include "scenes/TreatmentController.h"

namespace sw {

template <class T>
class Binder;

class CleaningMain : public TreatmentController {
 public:
  ObjectRef character;  // the patients: child characterID is this scene's patient
  ObjectRef nextBtn;
  ObjectRef BackPopUp;
  ObjectRef Loading;

  static constexpr int kNextIndex = 15;

  void start() override;

  void showBackPopUp();
  void hideBackPopUp();
  void NextButton();
  void GoToNextLevel();
  void BackButton();

  static void bind(Binder<CleaningMain>& b);

 protected:
  const ObjectRef* backPopUpForKey() const override { return &BackPopUp; }
};

}  // namespace sw
