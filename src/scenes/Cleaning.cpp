/*
 * Frames a cleaning scene whose cleaning steps need nothing from this class: start puts up the
 * title and the patient, and the buttons lead through the award or back to the stage selection.
 */
#include "scenes/Cleaning.h"

#include "platform/core/Registry.h"

namespace sw {

void Cleaning::start() {
  startScene(Loading, "CLEAN THE PATIENT");
  showPatient(Characters, "Characters");
}

void Cleaning::showBackPopUp() { showPopUp(BackPopUp); }
void Cleaning::hideBackPopUp() { hidePopUp(BackPopUp); }
// Only starts the award. Leaving the scene is the separate entry point GoToNextLevel, which has to
// come after it.
void Cleaning::NextScene() { levelAward(nextBtn); }
void Cleaning::GoToNextLevel() { leaveTo(kNextIndex); }
void Cleaning::PreviousScene() { goBackTo("StageSelection"); }

void Cleaning::bind(Binder<Cleaning>& b) {
  b.field("Characters", &Cleaning::Characters);
  b.field("nextBtn", &Cleaning::nextBtn);
  b.field("BackPopUp", &Cleaning::BackPopUp);
  b.field("Loading", &Cleaning::Loading);
  b.method("showBackPopUp", &Cleaning::showBackPopUp);
  b.method("hideBackPopUp", &Cleaning::hideBackPopUp);
  b.method("NextScene", &Cleaning::NextScene);
  b.method("GoToNextLevel", &Cleaning::GoToNextLevel);
  b.method("PreviousScene", &Cleaning::PreviousScene);
}

SW_REGISTER_COMPONENT(Cleaning);

}  // namespace sw
