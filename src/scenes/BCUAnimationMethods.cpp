/*
 * Turns animation events into changes on the check-up controller's objects. Each event method
 * first resolves the controller through scene(), then switches objects or components on that
 * controller, or hands over to its callShowNextTool(). The gel bottle's moveTo passes through two
 * of them: changeCottonImage() stops it and PickerIsInTray() starts it again as a slide-out. The
 * relay keeps no progress of its own, so the order of steps comes from the animations.
 */
#include "scenes/BCUAnimationMethods.h"

#include "effects/FadeInOut.h"
#include "effects/moveTo.h"
#include "platform/components/AudioSource.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "scenes/BoneCheckUpScene.h"

namespace sw {

using TC = TreatmentController;

// Throws MissingReference when the controller is not set, so an event on an unwired relay stops
// before it changes anything.
BoneCheckUpScene& BCUAnimationMethods::scene() const {
  BoneCheckUpScene* s = CheckUpScene_Objects.get();
  if (!s) throw MissingReference("CheckUpScene_Objects is not set");
  return *s;
}

void BCUAnimationMethods::cottonIsColliding() { TC::need(scene().gel, "gel").setActive(true); }

void BCUAnimationMethods::changeCottonImage() {
  BoneCheckUpScene& s = scene();
  TC::part<SpriteRenderer>(s.picker, "picker", "SpriteRenderer").setSprite("picker3");
  TC::setPart<moveTo>(TC::need(s.gelBottle, "gelBottle"), "moveTo", false);
}

void BCUAnimationMethods::PickerIsInTray() {
  BoneCheckUpScene& s = scene();
  TC::need(s.picker, "picker").setActive(false);
  TC::need(s.pickerDrag, "pickerDrag").setActive(true);
  // The direction flag is set before the component is enabled, so the slide starts with the way
  // out already chosen.
  moveTo& slide = TC::part<moveTo>(s.gelBottle, "gelBottle", "moveTo");
  slide.MoveOutOfScreen = true;
  slide.setEnabled(true);
}

// The gel goes with the injection: a fade-in still running turns into a fade-out.
void BCUAnimationMethods::playInjSound() {
  BoneCheckUpScene& s = scene();
  FadeInOut& fade = TC::part<FadeInOut>(s.gel, "gel", "FadeInOut");
  fade.FadingIn = false;
  fade.FadingOut = true;
  fade.setEnabled(true);
  TC::part<AudioSource>(s.injectionPerform, "injectionPerform", "AudioSource").play();
}

void BCUAnimationMethods::ShowNextTool() { scene().callShowNextTool(); }

void BCUAnimationMethods::ShowNextBtn() {
  BoneCheckUpScene& s = scene();
  TC::need(s.Balloons, "Balloons").setActive(true);
  TC::need(s.nextButton, "nextButton").setActive(true);
}

void BCUAnimationMethods::bind(Binder<BCUAnimationMethods>& b) {
  // Events find these methods by string, so renaming one also means changing the animations that
  // call it.
  b.field("CheckUpScene_Objects", &BCUAnimationMethods::CheckUpScene_Objects);
  b.method("cottonIsColliding", &BCUAnimationMethods::cottonIsColliding);
  b.method("changeCottonImage", &BCUAnimationMethods::changeCottonImage);
  b.method("PickerIsInTray", &BCUAnimationMethods::PickerIsInTray);
  b.method("playInjSound", &BCUAnimationMethods::playInjSound);
  b.method("ShowNextTool", &BCUAnimationMethods::ShowNextTool);
  b.method("ShowNextBtn", &BCUAnimationMethods::ShowNextBtn);
}

SW_REGISTER_COMPONENT(BCUAnimationMethods);

}  // namespace sw
