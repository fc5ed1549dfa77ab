#include "scenes/BloodReportController.h"

#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"
#include "session/SceneStart.h"

namespace sw {

void BloodReportController::start() {
  scene_start::logSceneName(*this);
  invoke("AppearDoneButton", kDoneButtonDelay);
  SW_NEED(recommendInjectionPopUp).setActive(false);
}

void BloodReportController::update() {
  // An ad on screen takes the key: it closes the ad, never opens the pop-up behind it.
  if (!engine().input().backPressed() || backKeyTakenByAd(engine())) return;
  // The back key presses what is on screen: the pop-up's no when it is open, else the back button.
  if (SW_NEED(backPopUp).activeSelf()) HideBackPopUp();
  else PreviousScene();
}

void BloodReportController::AppearDoneButton() {
  SW_NEED(adsLoading).setActive(true);
  SW_NEED(doneButton).setActive(true);
}

void BloodReportController::Done() {
  SW_NEED(recommendInjectionPopUp).setActive(true);
  // Advised: the room choice and the surgeries then show the way to the injection.
  GameManager::Instance(engine()).injectionAdvised = true;
}

// Loaded by name, so the place of this scene in the scene order does not matter here.
void BloodReportController::Ok() { engine().scenes().loadScene("RoomSelection"); }

void BloodReportController::HideBackPopUp() { SW_NEED(backPopUp).setActive(false); }

void BloodReportController::PreviousScene() { SW_NEED(backPopUp).setActive(true); }

void BloodReportController::bind(Binder<BloodReportController>& b) {
  b.field("doneButton", &BloodReportController::doneButton);
  b.field("adsLoading", &BloodReportController::adsLoading);
  b.field("backPopUp", &BloodReportController::backPopUp);
  b.field("recommendInjectionPopUp", &BloodReportController::recommendInjectionPopUp);
  b.method("AppearDoneButton", &BloodReportController::AppearDoneButton);
  b.method("Done", &BloodReportController::Done);
  b.method("Ok", &BloodReportController::Ok);
  b.method("HideBackPopUp", &BloodReportController::HideBackPopUp);
  b.method("PreviousScene", &BloodReportController::PreviousScene);
}

SW_REGISTER_COMPONENT(BloodReportController);

}  // namespace sw
