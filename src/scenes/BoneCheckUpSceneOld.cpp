/*
 * Runs the older check-up on the patient's arm: sleeve, band, gel, needle and blood bottle. A tool
 * that reaches its pointer is usually hidden and its counterpart on the arm shown, and
 * callShowNextTool then hands out the next group. The gel's steps are shared with the newer
 * check-up through the base class, and the rubbing goes on from its animation. The bottle ends the
 * scene: after a delay it slides away with the needle, and the next button comes.
 */
#include "scenes/BoneCheckUpSceneOld.h"

#include "effects/FadeOut.h"
#include "effects/ScaleUpDown.h"
#include "effects/moveTo.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "tools/DragAndColide.h"

namespace sw {

void BoneCheckUpSceneOld::start() {
  startScene(Loading, "CHECK PATIENT");
  showPatient(characters, "characters");
}

void BoneCheckUpSceneOld::showBackPopUp() { showPopUp(BackPopUp); }
void BoneCheckUpSceneOld::hideBackPopUp() { hidePopUp(BackPopUp); }

// One pointer on the arm serves the sleeve, the band, the rubbing and the needle. The step that
// uses it hides it again, so this has to be called anew for the next one.
void BoneCheckUpSceneOld::ActivatePointerOnArm() { SW_NEED(slevePointer).setActive(true); }

// Child 0 is the rolled-down sleeve, whichever patient is shown.
void BoneCheckUpSceneOld::SleveBtnPressed() {
  SW_NEED(characters).child(0).setActive(false);
  SW_NEED(slevePointer).setActive(false);
  callShowNextTool();
}

// The dragged band and the one on the arm are separate objects, so putting it on means hiding one
// and showing the other. The needle and the bottle work the same way.
void BoneCheckUpSceneOld::BandCollidedWithPointer() {
  SW_NEED(Band).setActive(false);
  SW_NEED(slevePointer).setActive(false);
  SW_NEED(BandOnArm).setActive(true);
  callShowNextTool();
}

void BoneCheckUpSceneOld::CapPressed() { gelCapOff(cap, picker, cotton); }
// Same step as in BoneCheckUpScene but with the picture "picker1". The last text must match the
// name bound below.
void BoneCheckUpSceneOld::pickerCollidedWithCotton() { gelCottonTaken(picker, cotton, gelBottle, "picker1", "pickerCollidedWithBottle"); }
void BoneCheckUpSceneOld::pickerCollidedWithBottle() { gelDip(picker, gelBottle); }

// Hands out no tool itself: the group changes only after the rubbing, which this merely starts.
void BoneCheckUpSceneOld::PickerCollidedWithPointer() {
  SW_NEED(slevePointer).setActive(false);
  setPart<AnimationPlayer>(SW_NEED(pickerDrag), "AnimationPlayer", true);  // the rubbing
}

// The gel starts to fade as the needle goes in, with the flag set before the component is enabled.
// The needle's group is handed over at once, without waiting for the fade to end.
void BoneCheckUpSceneOld::NeedleCollidedWithPointer() {
  FadeOut& fade = part<FadeOut>(SW_NEED(gel));
  fade.FadingOut = true;
  fade.setEnabled(true);
  SW_NEED(Needle).setActive(false);
  SW_NEED(slevePointer).setActive(false);
  SW_NEED(NeedleOnArm).setActive(true);
  callShowNextTool();
}

// The bottle has a pointer of its own, so the one on the arm isn't touched from here on.
void BoneCheckUpSceneOld::BottleBtnPressed() { SW_NEED(bloodBottlePointer).setActive(true); }

void BoneCheckUpSceneOld::BottleCollidedWithPointer() {
  SW_NEED(bloodBottle).setActive(false);
  SW_NEED(bloodBottlePointer).setActive(false);
  SW_NEED(bloodBottleOnArm).setActive(true);
  // The call is made by name, so MoveBottleInTray has to stay bound although it is a step of this
  // class.
  invoke("MoveBottleInTray", kBottleFillSeconds);  // while the bottle fills
}

// Starts both slides and finishes in the same call, so the next button doesn't wait for bottle and
// needle to arrive.
void BoneCheckUpSceneOld::MoveBottleInTray() {
  setPart<moveTo>(SW_NEED(bloodBottleOnArm), "moveTo", true);
  setPart<moveTo>(SW_NEED(NeedleOnArm), "moveTo", true);
  finish(nextButton, Balloons);
}

// Uses the shared hand-out. BoneCheckUpScene has its own because one of its groups must stay on
// screen.
void BoneCheckUpSceneOld::callShowNextTool() { showNextTool(gpTools); }

void BoneCheckUpSceneOld::NextScene() { leaveTo(engine().scenes().currentIndex() + 1); }
void BoneCheckUpSceneOld::PreviousScene() { leaveTo(engine().scenes().currentIndex() - 1); }

// The names are the link to the scene's wiring, the gel drag and the delayed call, so they must
// change together with those.
void BoneCheckUpSceneOld::bind(Binder<BoneCheckUpSceneOld>& b) {
  b.field("characters", &BoneCheckUpSceneOld::characters);
  b.field("gpTools", &BoneCheckUpSceneOld::gpTools);
  b.field("slevePointer", &BoneCheckUpSceneOld::slevePointer);
  b.field("Band", &BoneCheckUpSceneOld::Band);
  b.field("BandOnArm", &BoneCheckUpSceneOld::BandOnArm);
  b.field("picker", &BoneCheckUpSceneOld::picker);
  b.field("pickerDrag", &BoneCheckUpSceneOld::pickerDrag);
  b.field("cotton", &BoneCheckUpSceneOld::cotton);
  b.field("gelBottle", &BoneCheckUpSceneOld::gelBottle);
  b.field("cap", &BoneCheckUpSceneOld::cap);
  b.field("gel", &BoneCheckUpSceneOld::gel);
  b.field("Needle", &BoneCheckUpSceneOld::Needle);
  b.field("NeedleOnArm", &BoneCheckUpSceneOld::NeedleOnArm);
  b.field("bloodBottle", &BoneCheckUpSceneOld::bloodBottle);
  b.field("bloodBottleOnArm", &BoneCheckUpSceneOld::bloodBottleOnArm);
  b.field("bloodBottlePointer", &BoneCheckUpSceneOld::bloodBottlePointer);
  b.field("Balloons", &BoneCheckUpSceneOld::Balloons);
  b.field("nextButton", &BoneCheckUpSceneOld::nextButton);
  b.field("Loading", &BoneCheckUpSceneOld::Loading);
  b.field("BackPopUp", &BoneCheckUpSceneOld::BackPopUp);
  b.method("showBackPopUp", &BoneCheckUpSceneOld::showBackPopUp);
  b.method("hideBackPopUp", &BoneCheckUpSceneOld::hideBackPopUp);
  b.method("SleveBtnPressed", &BoneCheckUpSceneOld::SleveBtnPressed);
  b.method("ActivatePointerOnArm", &BoneCheckUpSceneOld::ActivatePointerOnArm);
  b.method("CapPressed", &BoneCheckUpSceneOld::CapPressed);
  b.method("BottleBtnPressed", &BoneCheckUpSceneOld::BottleBtnPressed);
  b.method("BandCollidedWithPointer", &BoneCheckUpSceneOld::BandCollidedWithPointer);
  b.method("NeedleCollidedWithPointer", &BoneCheckUpSceneOld::NeedleCollidedWithPointer);
  b.method("BottleCollidedWithPointer", &BoneCheckUpSceneOld::BottleCollidedWithPointer);
  b.method("MoveBottleInTray", &BoneCheckUpSceneOld::MoveBottleInTray);
  b.method("PickerCollidedWithPointer", &BoneCheckUpSceneOld::PickerCollidedWithPointer);
  b.method("pickerCollidedWithCotton", &BoneCheckUpSceneOld::pickerCollidedWithCotton);
  b.method("pickerCollidedWithBottle", &BoneCheckUpSceneOld::pickerCollidedWithBottle);
  b.method("callShowNextTool", &BoneCheckUpSceneOld::callShowNextTool);
  b.method("NextScene", &BoneCheckUpSceneOld::NextScene);
  b.method("PreviousScene", &BoneCheckUpSceneOld::PreviousScene);
}

SW_REGISTER_COMPONENT(BoneCheckUpSceneOld);

}  // namespace sw
