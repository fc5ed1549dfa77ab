/*
 * Runs the injection treatment as a chain of small steps, each called by name from a tool, a
 * button or an animation, or directly by the InjAniMethods relay. The gel steps come first in the
 * chain of picker methods: cap, cotton, bottle, arm. Each injection then goes through filling, the
 * hit on the arm, its effect and the move out, all finding their objects through injection_Number.
 * The bandage step ends the treatment and brings the next button and the balloons.
 */
#include "scenes/InjectionScene.h"

#include <cstdint>
#include <string>

#include "effects/FadeOut.h"
#include "effects/ScaleUpDown.h"
#include "effects/ScaleUpDownNew.h"
#include "effects/moveToNew.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "session/GameManager.h"
#include "tools/DragAndColide.h"

namespace sw {

void InjectionScene::start() {
  startScene(Loading, "GIVE INJECTIONS");
  const GameManager& session = GameManager::Instance(engine());
  // Surgeries 2 and up have a patient group here; an extreme stored value must not wrap.
  int group = 0;
  // Only overflow is caught here. Stages 0 and 1 pass as groups -2 and -1 and are left to
  // element().
  if (__builtin_sub_overflow(session.stageSelected, 2, &group))
    throw MissingReference("stageSelected " + std::to_string(session.stageSelected) + " names no patient group");
  GameObject& patients = element(characters, group, "characters");
  patients.setActive(true);
  // For surgery 2 the group itself is the patient; otherwise its children are the patients.
  if (session.stageSelected != 2) patients.child(session.characterID).setActive(true);
}

void InjectionScene::showBackPopUp() { showPopUp(BackPopUp); }
void InjectionScene::hideBackPopUp() { hidePopUp(BackPopUp); }

void InjectionScene::CapPressed() { gelCapOff(cap, picker, cotton); }
// The last argument names the method for the picker's next hit and must match the name given in
// bind().
void InjectionScene::pickerCollidedWithCotton() { gelCottonTaken(picker, cotton, gelBottle, "picker1", "pickerCollidedWithBottle"); }
void InjectionScene::pickerCollidedWithBottle() { gelDip(picker, gelBottle); }

void InjectionScene::ActivatePointerOnArm() { SW_NEED(armPointer).setActive(true); }

// The pointer goes off and the rubbing picker's animation starts; the events of that animation
// carry the step on through the relay.
void InjectionScene::PickerCollidedWithPointer() {
  SW_NEED(armPointer).setActive(false);
  setPart<AnimationPlayer>(SW_NEED(pickerDrag), "AnimationPlayer", true);  // the rubbing
}

// Swaps the syringe button for the filling syringe with the same index. Each entry of
// injection_Bottles must have at least two children, as child 1 is hidden here.
void InjectionScene::PinkinjectionBtnCWBottle() {
  const int n = injection_Number;
  element(injectionBtn, n, "injectionBtn").setActive(false);
  element(injection_Filling, n, "injection_Filling").setActive(true);
  element(injection_Bottles, n, "injection_Bottles").child(1).setActive(false);
}

// The dragged syringe gives way to the one that plays the injection, whose animation later calls
// ApplyInjection() and moveInjectionOut() through the relay.
void InjectionScene::InjectionCollidedWithPointer() {
  const int n = injection_Number;
  element(injection_Filling, n, "injection_Filling").setActive(false);
  element(injection_Perform, n, "injection_Perform").setActive(true);
  SW_NEED(armPointer).setActive(false);
}

// Must run before moveInjectionOut(), which raises the number and would make this find the next
// syringe's effect. The effect sits on child 0 of the performing syringe.
void InjectionScene::ApplyInjection() {
  const int n = injection_Number;
  GameObject& effect = element(injection_Perform, n, "injection_Perform").child(0);
  setPart<ScaleUpDownNew>(effect, "ScaleUpDownNew", true);
  if (n >= kGelFadesFromInjection) fadeOutGel();
}

// The player is stopped before the move starts, so that the two don't both drive the syringe. The
// number goes up last: with 0, syringe 0 moves out and the next filling uses index 1.
void InjectionScene::moveInjectionOut() {
  GameObject& syringe = element(injection_Perform, injection_Number, "injection_Perform");
  setPart<AnimationPlayer>(syringe, "AnimationPlayer", false);
  setPart<moveToNew>(syringe, "moveToNew", true);
  ++injection_Number;
}

// Enables the component as well as setting the flag, so the fade also runs when FadeOut was
// switched off. The relay's StopRubSound leaves the enabled state alone.
void InjectionScene::fadeOutGel() {
  FadeOut& fade = part<FadeOut>(SW_NEED(gel));
  fade.FadingOut = true;
  fade.setEnabled(true);
}

void InjectionScene::callShowNextTool() { showNextTool(gpTools); }

// The closing step calls finish() instead of callShowNextTool(), as no further tool follows.
void InjectionScene::BandageCollidedWithPointer() {
  SW_NEED(bandageBtn).setActive(false);
  SW_NEED(bandage).setActive(true);
  SW_NEED(armPointer).setActive(false);
  finish(nextButton, Balloons);
}

// The next button only starts the level award; leaving for "Last" is a separate call to
// GoToNextLevel().
void InjectionScene::NextScene() { levelAward(nextButton); }
void InjectionScene::GoToNextLevel() { leaveTo("Last"); }
void InjectionScene::PreviousScene() { leaveTo("StageSelection"); }

void InjectionScene::bind(Binder<InjectionScene>& b) {
  b.field("characters", &InjectionScene::characters);
  b.field("gpTools", &InjectionScene::gpTools);
  b.field("armPointer", &InjectionScene::armPointer);
  b.field("picker", &InjectionScene::picker);
  b.field("pickerDrag", &InjectionScene::pickerDrag);
  b.field("cotton", &InjectionScene::cotton);
  b.field("gelBottle", &InjectionScene::gelBottle);
  b.field("cap", &InjectionScene::cap);
  b.field("gel", &InjectionScene::gel);
  b.field("bandageBtn", &InjectionScene::bandageBtn);
  b.field("bandage", &InjectionScene::bandage);
  b.field("Balloons", &InjectionScene::Balloons);
  b.field("nextButton", &InjectionScene::nextButton);
  b.field("injectionBtn", &InjectionScene::injectionBtn);
  b.field("injection_Perform", &InjectionScene::injection_Perform);
  b.field("injection_Liquid", &InjectionScene::injection_Liquid);
  b.field("injection_Filling", &InjectionScene::injection_Filling);
  b.field("injection_Bottles", &InjectionScene::injection_Bottles);
  b.field("Bottles_Liquid", &InjectionScene::Bottles_Liquid);
  b.field("injection_Number", &InjectionScene::injection_Number);
  b.field("BackPopUp", &InjectionScene::BackPopUp);
  b.field("Loading", &InjectionScene::Loading);
  b.method("showBackPopUp", &InjectionScene::showBackPopUp);
  b.method("hideBackPopUp", &InjectionScene::hideBackPopUp);
  b.method("CapPressed", &InjectionScene::CapPressed);
  b.method("pickerCollidedWithCotton", &InjectionScene::pickerCollidedWithCotton);
  b.method("pickerCollidedWithBottle", &InjectionScene::pickerCollidedWithBottle);
  b.method("ActivatePointerOnArm", &InjectionScene::ActivatePointerOnArm);
  b.method("PickerCollidedWithPointer", &InjectionScene::PickerCollidedWithPointer);
  b.method("PinkinjectionBtnCWBottle", &InjectionScene::PinkinjectionBtnCWBottle);
  b.method("InjectionCollidedWithPointer", &InjectionScene::InjectionCollidedWithPointer);
  b.method("ApplyInjection", &InjectionScene::ApplyInjection);
  b.method("moveInjectionOut", &InjectionScene::moveInjectionOut);
  b.method("fadeOutGel", &InjectionScene::fadeOutGel);
  b.method("callShowNextTool", &InjectionScene::callShowNextTool);
  b.method("BandageCollidedWithPointer", &InjectionScene::BandageCollidedWithPointer);
  b.method("NextScene", &InjectionScene::NextScene);
  b.method("GoToNextLevel", &InjectionScene::GoToNextLevel);
  b.method("PreviousScene", &InjectionScene::PreviousScene);
}

SW_REGISTER_COMPONENT(InjectionScene);

}  // namespace sw
