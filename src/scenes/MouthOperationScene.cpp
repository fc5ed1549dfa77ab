/*
 * Connects a scene's buttons to the shared treatment steps. start puts up the title and the
 * patient, and the next button runs levelAward, which then calls GoToNextLevel by name, at once or
 * after a delay.
 */
#include "scenes/MouthOperationScene.h"

#include "platform/core/Registry.h"

namespace sw {

void MouthOperationScene::start() {
  startScene(Loading, "CLEAN THE PATIENT");
  showPatient(Characters, "Characters");
}

void MouthOperationScene::showBackPopUp() { showPopUp(BackPopUp); }
void MouthOperationScene::hideBackPopUp() { hidePopUp(BackPopUp); }
void MouthOperationScene::onNextClick() { levelAward(nextBtn); }
void MouthOperationScene::GoToNextLevel() { leaveTo(inScene("HipCleaning") ? kAfterHip : kAfterOthers); }

void MouthOperationScene::PreviousScene() {
  log("this is StageSelection");
  // Unlike GoToNextLevel, this leaves ToolCounter as it is.
  goBackTo("StageSelection");
}

void MouthOperationScene::bind(Binder<MouthOperationScene>& b) {
  b.field("Characters", &MouthOperationScene::Characters);
  b.field("nextBtn", &MouthOperationScene::nextBtn);
  b.field("Loading", &MouthOperationScene::Loading);
  b.field("BackPopUp", &MouthOperationScene::BackPopUp);
  b.method("showBackPopUp", &MouthOperationScene::showBackPopUp);
  b.method("hideBackPopUp", &MouthOperationScene::hideBackPopUp);
  b.method("onNextClick", &MouthOperationScene::onNextClick);
  // levelAward asks for this method by this exact string, its default continuation, so a rename
  // here must be matched there.
  b.method("GoToNextLevel", &MouthOperationScene::GoToNextLevel);
  b.method("PreviousScene", &MouthOperationScene::PreviousScene);
}

SW_REGISTER_COMPONENT(MouthOperationScene);

}  // namespace sw
