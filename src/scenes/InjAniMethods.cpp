/*
 * Turns animation events into changes on the injection scene. It keeps no progress of its own:
 * each method reaches the controller through scene() and reads the current injection number there,
 * so all relays agree on the syringe under way. The gel events come first, then filling, dragging
 * and injecting for each syringe.
 */
#include "scenes/InjAniMethods.h"

#include "effects/FadeOut.h"
#include "effects/ScaleUpDown.h"
#include "effects/moveTo.h"
#include "effects/moveToNew.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "scenes/InjectionScene.h"
#include "tools/DragAndColide.h"

namespace sw {

using TC = TreatmentController;

// Checks the reference on each call, so an unset controller raises MissingReference at the event
// instead of a null dereference.
InjectionScene& InjAniMethods::scene() const {
  InjectionScene* s = CheckUpScene_Objects.get();
  if (!s) throw MissingReference("CheckUpScene_Objects is not set");
  return *s;
}

void InjAniMethods::cottonIsColliding() { TC::need(scene().gel, "gel").setActive(true); }

void InjAniMethods::changeCottonImage() {
  InjectionScene& s = scene();
  TC::part<SpriteRenderer>(s.picker, "picker", "SpriteRenderer").setSprite("picker2");
  // With the slide switched off, the bottle stays put until PickerIsInTray enables it again for
  // the way out.
  TC::setPart<moveTo>(TC::need(s.gelBottle, "gelBottle"), "moveTo", false);
}

void InjAniMethods::PickerIsInTray() {
  InjectionScene& s = scene();
  TC::need(s.picker, "picker").setActive(false);
  TC::need(s.pickerDrag, "pickerDrag").setActive(true);
  moveTo& slide = TC::part<moveTo>(s.gelBottle, "gelBottle", "moveTo");
  // The flag is set before enabling, so the slide already has its outward direction when it
  // starts.
  slide.MoveOutOfScreen = true;
  slide.setEnabled(true);
}

// The component's enabled state is left alone: a fade-in still running turns into a fade-out.
void InjAniMethods::StopRubSound() {
  FadeOut& fade = TC::part<FadeOut>(scene().gel, "gel", "FadeOut");
  fade.FadingIn = false;
  fade.FadingOut = true;
}

// One number picks both ends of the transfer: at injection 1, element 1 of injection_Liquid
// appears while element 1 of Bottles_Liquid starts to scale.
void InjAniMethods::injectionInsertedInBottle() {
  InjectionScene& s = scene();
  const int n = s.injection_Number;
  TC::element(s.injection_Liquid, n, "injection_Liquid").setActive(true);
  TC::setPart<ScaleUpDown>(TC::element(s.Bottles_Liquid, n, "Bottles_Liquid"), "ScaleUpDown", true);
}

void InjAniMethods::makeInjDrag() {
  InjectionScene& s = scene();
  const int n = s.injection_Number;
  GameObject& syringe = TC::element(s.injection_Filling, n, "injection_Filling");
  // The animation stops before dragging is enabled, as it could otherwise go on moving the syringe
  // against the player's drag.
  TC::setPart<AnimationPlayer>(syringe, "AnimationPlayer", false);
  TC::setPart<BoxCollider>(syringe, "BoxCollider", true);
  TC::setPart<DragAndColide>(syringe, "DragAndColide", true);
  TC::need(s.armPointer, "armPointer").setActive(true);
  TC::setPart<moveToNew>(TC::element(s.injection_Bottles, n, "injection_Bottles"), "moveToNew", true);
}

void InjAniMethods::ApplyInjectionOnWound() { scene().ApplyInjection(); }
// This also advances injection_Number, so an event that still concerns the old syringe must come
// before it.
void InjAniMethods::MoveInjOut() { scene().moveInjectionOut(); }
void InjAniMethods::ShowNextTool() { scene().callShowNextTool(); }

void InjAniMethods::ShowNextBtn() {
  InjectionScene& s = scene();
  TC::need(s.Balloons, "Balloons").setActive(true);
  TC::need(s.nextButton, "nextButton").setActive(true);
}

void InjAniMethods::bind(Binder<InjAniMethods>& b) {
  b.field("CheckUpScene_Objects", &InjAniMethods::CheckUpScene_Objects);
  b.method("cottonIsColliding", &InjAniMethods::cottonIsColliding);
  b.method("changeCottonImage", &InjAniMethods::changeCottonImage);
  b.method("PickerIsInTray", &InjAniMethods::PickerIsInTray);
  b.method("StopRubSound", &InjAniMethods::StopRubSound);
  b.method("injectionInsertedInBottle", &InjAniMethods::injectionInsertedInBottle);
  b.method("makeInjDrag", &InjAniMethods::makeInjDrag);
  b.method("ApplyInjectionOnWound", &InjAniMethods::ApplyInjectionOnWound);
  b.method("MoveInjOut", &InjAniMethods::MoveInjOut);
  b.method("ShowNextTool", &InjAniMethods::ShowNextTool);
  b.method("ShowNextBtn", &InjAniMethods::ShowNextBtn);
}

SW_REGISTER_COMPONENT(InjAniMethods);

}  // namespace sw
