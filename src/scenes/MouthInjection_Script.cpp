/*
 * Provides the frame of an injection treatment: start shows the title and the chosen patient, and
 * the exits lead through the award to "Last" or back to the stage selection. The class tracks no
 * injection progress of its own.
 */
#include "scenes/MouthInjection_Script.h"

#include "platform/core/Registry.h"

namespace sw {

void MouthInjection_Script::start() {
  startScene(Loading, "GIVE INJECTIONS");
  showPatient(character, "character");
}

void MouthInjection_Script::showBackPopUp() { showPopUp(BackPopUp); }
void MouthInjection_Script::hideBackPopUp() { hidePopUp(BackPopUp); }
// The award comes first and the scene stays loaded for it, so GoToNextLevel must not be called
// until the award is over.
void MouthInjection_Script::NextScene() { levelAward(nextBtn); }
void MouthInjection_Script::GoToNextLevel() { leaveTo("Last"); }
void MouthInjection_Script::PreviousScene() { goBackTo("StageSelection"); }

void MouthInjection_Script::bind(Binder<MouthInjection_Script>& b) {
  b.field("character", &MouthInjection_Script::character);
  b.field("nextBtn", &MouthInjection_Script::nextBtn);
  b.field("Loading", &MouthInjection_Script::Loading);
  b.field("BackPopUp", &MouthInjection_Script::BackPopUp);
  b.method("showBackPopUp", &MouthInjection_Script::showBackPopUp);
  b.method("hideBackPopUp", &MouthInjection_Script::hideBackPopUp);
  b.method("NextScene", &MouthInjection_Script::NextScene);
  b.method("GoToNextLevel", &MouthInjection_Script::GoToNextLevel);
  b.method("PreviousScene", &MouthInjection_Script::PreviousScene);
}

SW_REGISTER_COMPONENT(MouthInjection_Script);

}  // namespace sw
