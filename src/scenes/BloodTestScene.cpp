/*
 * Runs the blood test as a chain of short steps, each of which places an object, starts its motion
 * component and returns. The chain goes on when a drag reaches its target or a motion ends, and
 * the next step is then called by its bound name. The dropper is used twice, first at the bottle
 * and then at the plate, so its drag target and its slide are set up anew in between. The last
 * step plays the microscope's sound and brings up the next button.
 */
#include "scenes/BloodTestScene.h"

#include "effects/ScaleUpDown.h"
#include "effects/ScaleUpDownNew.h"
#include "effects/moveToNew.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneManager.h"
#include "session/SceneStart.h"
#include "tools/DragAndColide.h"

namespace sw {

void BloodTestScene::start() {
  scene_start::logSceneName(*this);
  scene_start::playTitleBanner(*this, "TEST BLOOD");
  showPatient(characters, "characters");
  SW_NEED(Loading).setActive(true);
}

void BloodTestScene::showBackPopUp() { showPopUp(BackPopUp); }
void BloodTestScene::hideBackPopUp() { hidePopUp(BackPopUp); }

void BloodTestScene::ActivatePointerOnBloodBottle() { SW_NEED(bloodBottle).child(0).setActive(true); }

// The dropper has reached the bottle. Two scale motions start together here, and nothing in this
// method waits for them: MoveBloodBottleOut is a separate entry point.
void BloodTestScene::dropperCWBloodBottlePointer() {
  GameObject& bottle = SW_NEED(bloodBottle);
  bottle.child(0).setActive(false);
  GameObject& dropper = SW_NEED(Dropper);
  dropper.setLocalPosition(kDropperInBottle);
  setPart<ScaleUpDown>(bottle.child(1), "ScaleUpDown", true);  // the level in the bottle goes down
  dropper.child(0).setActive(true);                             // and rises in the dropper
}

void BloodTestScene::MoveBloodBottleOut() {
  moveToNew& slide = part<moveToNew>(SW_NEED(bloodBottle));
  // Off and on again, so that the enable step runs with the slide-out set.
  slide.setEnabled(false);
  // This flag picks the way out and must be set while the slide is disabled. The dropper's own
  // slide starts in the same step, so bottle and dropper move at once.
  slide.MoveOutOfScreenRight = true;
  slide.setEnabled(true);
  setPart<moveToNew>(SW_NEED(Dropper), "moveToNew", true);
}

// Re-arm: the same dropper now aims at the spot on the plate.
void BloodTestScene::activateGlassPlate() {
  GameObject& plate = SW_NEED(glassPlate);
  plate.setActive(true);
  DragAndColide& drag = part<DragAndColide>(SW_NEED(Dropper));
  // The drag that ended at the bottle must not carry over to the new target, so its state is
  // cleared first.
  drag.isDragging = false;
  drag.collisionObject = plate.child(1).ref();
  // Must match the name given in bind, because the drag component holds the step as text.
  drag.targetFunction = "dropperCWGlassPlate";
}

void BloodTestScene::dropperCWGlassPlate() {
  GameObject& dropper = SW_NEED(Dropper);
  ScaleUpDownNew& blood = part<ScaleUpDownNew>(dropper.child(0));
  // Stopped before its target scales change and enabled last, so that it starts afresh towards 0
  // by 0.
  blood.setEnabled(false);
  GameObject& plate = SW_NEED(glassPlate);
  plate.child(1).setActive(false);
  dropper.setLocalPosition(kDropperOverPlate);
  // The blood drawn shrinks to nothing as the drop goes onto the plate.
  blood.xScale = 0;
  blood.yScale = 0;
  blood.setEnabled(true);
  plate.child(0).setActive(true);
}

void BloodTestScene::MoveDropperOut() {
  SW_NEED(Microscope).setActive(true);
  // The same slide was already started in MoveBloodBottleOut. It is switched off and on so that it
  // runs again, this time with the way out set and its end call turned off.
  moveToNew& slide = part<moveToNew>(SW_NEED(Dropper));
  slide.setEnabled(false);
  slide.MoveOutOfScreen = true;
  slide.callFuncOnEnd = false;  // the way out ends nothing
  slide.setEnabled(true);
  GameObject& plate = SW_NEED(glassPlate);
  setPart<ScaleUpDownNew>(plate, "ScaleUpDownNew", true);  // the plate pulses
  setPart<BoxCollider>(plate, "BoxCollider", true);        // and can be picked up
}

void BloodTestScene::GlassPlateCWMicroscope() {
  GameObject& microscope = SW_NEED(Microscope);
  part<AudioSource>(microscope).play();
  SW_NEED(glassPlate).setLocalPosition(kPlateOnMicroscope);
  microscope.child(0).setActive(false);
  finish(nextButton, Balloons);
}

// Goes by position in the scene list, so the report has to stay directly after this scene: from
// index 7 this loads 8, and PreviousScene leads to 6.
void BloodTestScene::NextScene() { engine().scenes().loadScene(engine().scenes().currentIndex() + 1); }

void BloodTestScene::PreviousScene() { leaveTo(engine().scenes().currentIndex() - 1); }

// The names are what the scene's wiring and the drag targets use, so renaming a method here breaks
// the chain unless the callers' text changes too.
void BloodTestScene::bind(Binder<BloodTestScene>& b) {
  b.field("characters", &BloodTestScene::characters);
  b.field("bloodBottle", &BloodTestScene::bloodBottle);
  b.field("Dropper", &BloodTestScene::Dropper);
  b.field("glassPlate", &BloodTestScene::glassPlate);
  b.field("Microscope", &BloodTestScene::Microscope);
  b.field("Balloons", &BloodTestScene::Balloons);
  b.field("nextButton", &BloodTestScene::nextButton);
  b.field("Loading", &BloodTestScene::Loading);
  b.field("BackPopUp", &BloodTestScene::BackPopUp);
  b.method("showBackPopUp", &BloodTestScene::showBackPopUp);
  b.method("hideBackPopUp", &BloodTestScene::hideBackPopUp);
  b.method("ActivatePointerOnBloodBottle", &BloodTestScene::ActivatePointerOnBloodBottle);
  b.method("dropperCWBloodBottlePointer", &BloodTestScene::dropperCWBloodBottlePointer);
  b.method("MoveBloodBottleOut", &BloodTestScene::MoveBloodBottleOut);
  b.method("activateGlassPlate", &BloodTestScene::activateGlassPlate);
  b.method("dropperCWGlassPlate", &BloodTestScene::dropperCWGlassPlate);
  b.method("MoveDropperOut", &BloodTestScene::MoveDropperOut);
  b.method("GlassPlateCWMicroscope", &BloodTestScene::GlassPlateCWMicroscope);
  b.method("NextScene", &BloodTestScene::NextScene);
  b.method("PreviousScene", &BloodTestScene::PreviousScene);
}

SW_REGISTER_COMPONENT(BloodTestScene);

}  // namespace sw
