/*
 * Keeps the chosen patient in C_NO and shows it by switching components on and off. Each object
 * has two opposing sets, moveTo with ScaleUpDown and moveToNew with ScaleUpDownNew, and a press
 * hands both patients from one set to the other before storing the result in the session. The
 * congratulation pop-up uses the same pair of movers: a caller first picks the child to show, then
 * ShowCongrats_popup() switches the movers and schedules the switch back.
 */
#include "session/CharacterSelection.h"

#include "effects/ScaleUpDown.h"
#include "effects/ScaleUpDownNew.h"
#include "effects/moveTo.h"
#include "effects/moveToNew.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"
#include "session/SceneStart.h"

namespace sw {

namespace {

// Returns a reference so that callers can chain on it without a null check; an absent component
// throws with the object's name.
template <class T>
T& part(GameObject& object) {
  T* c = object.getComponent<T>();
  if (!c) throw MissingReference("\"" + object.name() + "\" lacks a component the selection drives");
  return *c;
}

}  // namespace

// How long the congratulation pop-up stays in before it slides out.
static constexpr float kCongratsSeconds = 2;

void CharacterSelection::start() {
  scene_start::logSceneName(*this);
  scene_start::playTitleBanner(*this, "SELECT CHARACTER");
  // C_NO is a bound field, so any value it was given is overwritten here and the first press leads
  // to 1.
  C_NO = 0;
}

void CharacterSelection::showBackPopUp() { BackPopUp->setActive(true); }
void CharacterSelection::hideBackPopUp() { BackPopUp->setActive(false); }

// The argument is ignored, so it does not matter which patient was pressed. From the start, the
// first press gives C_NO 1 and characterID 1, the second brings both back to 0.
void CharacterSelection::CharacterPressed(ObjectRef) {
  GameObject& p0 = characters->child(0);
  GameObject& p1 = characters->child(1);
  if (C_NO == 0) {
    C_NO = 1;
    // The old set goes off before the new one goes on, so within this branch the two movers of an
    // object are not both left running against each other.
    part<moveToNew>(p0).setEnabled(false);
    part<ScaleUpDownNew>(p0).setEnabled(false);
    part<moveToNew>(p1).setEnabled(false);
    part<ScaleUpDownNew>(p1).setEnabled(false);
    part<moveTo>(p0).setEnabled(true);
    part<ScaleUpDown>(p0).setEnabled(true);
    part<moveTo>(p1).setEnabled(true);
    part<ScaleUpDown>(p1).setEnabled(true);
    // The chosen patient gets the higher order: child 1 at 2 over child 0 at 1. The other branch
    // mirrors this.
    part<SpriteRenderer>(p0).sortingOrder = 1;
    part<SpriteRenderer>(p1).sortingOrder = 2;
  } else {
    C_NO = 0;
    part<moveTo>(p1).setEnabled(false);
    part<ScaleUpDown>(p1).setEnabled(false);
    part<moveTo>(p0).setEnabled(false);
    part<ScaleUpDown>(p0).setEnabled(false);
    part<moveToNew>(p1).setEnabled(true);
    part<ScaleUpDownNew>(p1).setEnabled(true);
    part<moveToNew>(p0).setEnabled(true);
    part<ScaleUpDownNew>(p0).setEnabled(true);
    part<SpriteRenderer>(p1).sortingOrder = 1;
    part<SpriteRenderer>(p0).sortingOrder = 2;
  }
  // Later scenes use this number as a child index, so their patients must stand in the same order
  // as here.
  GameManager::Instance(engine()).characterID = C_NO;
}

void CharacterSelection::showAdNotAvailable() {
  GameObject& popup = *Congrats_popup;
  // Clears the content left by an earlier message, so that only the child picked next is seen. The
  // pop-up needs at least two children.
  for (int i = 0; i < popup.childCount(); ++i) popup.child(i).setActive(false);
  popup.child(1).setActive(true);
  ShowCongrats_popup();
}

void CharacterSelection::UnlockFemaleCharacter() {
  GameObject& popup = *Congrats_popup;
  for (int i = 0; i < popup.childCount(); ++i) popup.child(i).setActive(false);
  popup.child(0).setActive(true);
  Girl_Shadow->setActive(false);
  ShowCongrats_popup();
}

void CharacterSelection::ShowCongrats_popup() {
  part<moveTo>(*Congrats_popup).setEnabled(false);
  part<moveToNew>(*Congrats_popup).setEnabled(true);
  // The method is named by text, so renaming it means changing this string and the one in bind()
  // too.
  invoke("HideCongrats_popup", kCongratsSeconds);
}

void CharacterSelection::HideCongrats_popup() {
  part<moveToNew>(*Congrats_popup).setEnabled(false);
  part<moveTo>(*Congrats_popup).setEnabled(true);
}

// Both moves rely on the build order of the scenes, as they step to the neighbouring index.
void CharacterSelection::NextScene() { engine().scenes().loadScene(engine().scenes().currentIndex() + 1); }
void CharacterSelection::PreviousScene() { engine().scenes().loadScene(engine().scenes().currentIndex() - 1); }

void CharacterSelection::bind(Binder<CharacterSelection>& b) {
  b.field("StarParticles", &CharacterSelection::StarParticles);
  b.field("characters", &CharacterSelection::characters);
  b.field("NextButton", &CharacterSelection::NextButton);
  b.field("rev_Vdo", &CharacterSelection::rev_Vdo);
  b.field("Congrats_popup", &CharacterSelection::Congrats_popup);
  b.field("Girl_Shadow", &CharacterSelection::Girl_Shadow);
  b.field("C_NO", &CharacterSelection::C_NO);
  b.field("BackPopUp", &CharacterSelection::BackPopUp);
  b.method("showBackPopUp", &CharacterSelection::showBackPopUp);
  b.method("hideBackPopUp", &CharacterSelection::hideBackPopUp);
  b.method("CharacterPressed", &CharacterSelection::CharacterPressed);
  b.method("showAdNotAvailable", &CharacterSelection::showAdNotAvailable);
  b.method("UnlockFemaleCharacter", &CharacterSelection::UnlockFemaleCharacter);
  b.method("ShowCongrats_popup", &CharacterSelection::ShowCongrats_popup);
  b.method("HideCongrats_popup", &CharacterSelection::HideCongrats_popup);
  b.method("NextScene", &CharacterSelection::NextScene);
  b.method("PreviousScene", &CharacterSelection::PreviousScene);
}

SW_REGISTER_COMPONENT(CharacterSelection);

}  // namespace sw
