#pragma once
// The blood report: the result card is shown on its own for a while, then the done button
// comes (with the ad loading panel), then a pop-up recommends an injection and its confirm
// leads back to the room selection. No level is awarded here.
//
// Its back entry only opens the back pop-up (PreviousScene), so the back key does the same:
// it opens the pop-up, and a second press closes it through HideBackPopUp.
#include "platform/core/Handle.h"
#include "scenes/TreatmentController.h"

namespace sw {

template <class T>
class Binder;

class BloodReportController : public TreatmentController {
 public:
  ObjectRef doneButton;
  ObjectRef adsLoading;  // the ad loading panel, with the done button
  ObjectRef backPopUp;
  ObjectRef recommendInjectionPopUp;  // with the confirm button (Ok)

  /// Seconds from the start to the done button, whatever the player does meanwhile.
  static constexpr float kDoneButtonDelay = 10;

  void start() override;
  void update() override;

  void AppearDoneButton();
  void Done();
  void Ok();
  void HideBackPopUp();
  void PreviousScene();

  static void bind(Binder<BloodReportController>& b);
};

}  // namespace sw
