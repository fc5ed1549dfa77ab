/*
 * Frames a cleaning scene with a title, a pop-up, an award and two exits, and lets the scene's
 * name decide whether a patient is shown.
 */
#include "scenes/CleaningMain.h"

#include "platform/core/Registry.h"

namespace sw {

void CleaningMain::start() {
  startScene(Loading, "CLEAN THE PATIENT");
  // In a scene with another name this class does not use character, so the field matters only for
  // the foot cleaning.
  if (inScene("FootCleaningScene")) showPatient(character, "character");
}

void CleaningMain::showBackPopUp() { showPopUp(BackPopUp); }
void CleaningMain::hideBackPopUp() { hidePopUp(BackPopUp); }
// The scene stays loaded for the award, and GoToNextLevel leaves it afterwards.
void CleaningMain::NextButton() { levelAward(nextBtn); }
void CleaningMain::GoToNextLevel() { leaveTo(kNextIndex); }
void CleaningMain::BackButton() { goBackTo("StageSelection"); }

void CleaningMain::bind(Binder<CleaningMain>& b) {
  b.field("character", &CleaningMain::character);
  b.field("nextBtn", &CleaningMain::nextBtn);
  b.field("BackPopUp", &CleaningMain::BackPopUp);
  b.field("Loading", &CleaningMain::Loading);
  b.method("showBackPopUp", &CleaningMain::showBackPopUp);
  b.method("hideBackPopUp", &CleaningMain::hideBackPopUp);
  b.method("NextButton", &CleaningMain::NextButton);
  b.method("GoToNextLevel", &CleaningMain::GoToNextLevel);
  b.method("BackButton", &CleaningMain::BackButton);
}

SW_REGISTER_COMPONENT(CleaningMain);

}  // namespace sw
