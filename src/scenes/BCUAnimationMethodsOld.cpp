/*
 * Serves the animation events of the gel step for BoneCheckUpSceneOld. Each event method gets the
 * controller from scene() and changes that controller's objects directly, or calls its
 * callShowNextTool(). The picker's picture changes and the bottle stops in changeCottonImage();
 * PickerIsInTray() then swaps the picker for the draggable one and sends the bottle away. No state
 * is kept here between events.
 */
#include "scenes/BCUAnimationMethodsOld.h"

#include "effects/FadeOut.h"
#include "effects/moveTo.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "scenes/BoneCheckUpSceneOld.h"

namespace sw {

using TC = TreatmentController;

// An unset controller ends in MissingReference here, before the calling event method has touched
// any object.
BoneCheckUpSceneOld& BCUAnimationMethodsOld::scene() const {
  BoneCheckUpSceneOld* s = CheckUpScene_Objects.get();
  if (!s) throw MissingReference("CheckUpScene_Objects is not set");
  return *s;
}

void BCUAnimationMethodsOld::cottonIsColliding() { TC::need(scene().gel, "gel").setActive(true); }

void BCUAnimationMethodsOld::changeCottonImage() {
  BoneCheckUpSceneOld& s = scene();
  TC::part<SpriteRenderer>(s.picker, "picker", "SpriteRenderer").setSprite("picker2");
  TC::setPart<moveTo>(TC::need(s.gelBottle, "gelBottle"), "moveTo", false);
}

void BCUAnimationMethodsOld::PickerIsInTray() {
  BoneCheckUpSceneOld& s = scene();
  TC::need(s.picker, "picker").setActive(false);
  TC::need(s.pickerDrag, "pickerDrag").setActive(true);
  moveTo& slide = TC::part<moveTo>(s.gelBottle, "gelBottle", "moveTo");
  // Set before enabling, so that the bottle's slide begins as a slide-out.
  slide.MoveOutOfScreen = true;
  slide.setEnabled(true);
}

// The component's enabled state is left alone: a fade-in still running turns into a fade-out.
void BCUAnimationMethodsOld::StopRubSound() {
  // Only the two fade flags change, no audio source is touched. If the FadeOut is disabled, the
  // flags just wait until something enables it.
  FadeOut& fade = TC::part<FadeOut>(scene().gel, "gel", "FadeOut");
  fade.FadingIn = false;
  fade.FadingOut = true;
}

void BCUAnimationMethodsOld::ShowNextTool() { scene().callShowNextTool(); }

void BCUAnimationMethodsOld::ShowNextBtn() {
  BoneCheckUpSceneOld& s = scene();
  TC::need(s.Balloons, "Balloons").setActive(true);
  TC::need(s.nextButton, "nextButton").setActive(true);
}

void BCUAnimationMethodsOld::bind(Binder<BCUAnimationMethodsOld>& b) {
  // The strings are what the animation events name; keep them in step with the events when
  // renaming.
  b.field("CheckUpScene_Objects", &BCUAnimationMethodsOld::CheckUpScene_Objects);
  b.method("cottonIsColliding", &BCUAnimationMethodsOld::cottonIsColliding);
  b.method("changeCottonImage", &BCUAnimationMethodsOld::changeCottonImage);
  b.method("PickerIsInTray", &BCUAnimationMethodsOld::PickerIsInTray);
  b.method("StopRubSound", &BCUAnimationMethodsOld::StopRubSound);
  b.method("ShowNextTool", &BCUAnimationMethodsOld::ShowNextTool);
  b.method("ShowNextBtn", &BCUAnimationMethodsOld::ShowNextBtn);
}

SW_REGISTER_COMPONENT(BCUAnimationMethodsOld);

}  // namespace sw
