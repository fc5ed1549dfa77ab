/*
 * Supplies the pick-up, the release and the per-spot hooks for a rub whose drag handling is
 * inherited. While rubbing, the hooks switch the sound and the pointer and darken the soak
 * picture; spotClean then closes the tool to input and starts two slides. The end of the cleaner's
 * own slide leads to onComplete, which clears the scene objects.
 */
#include "tools/DragBloodCleaner.h"

#include "platform/core/Engine.h"

namespace sw {

bool DragBloodCleaner::sceneFacts() {
  return hasChildren("its own object", gameObject().ref(), 1);
}

GameObject* DragBloodCleaner::currentSpot() {
  // An inactive wound counts as no spot, so hiding it in spotClean also ends the rubbing.
  GameObject& wound = *Wound;
  return wound.activeSelf() ? &wound : nullptr;
}

// Ignored once the wound is clean: a pick-up during the slide-out would stop the slide whose
// end finishes the tool, and leave it turned and pointing at a wound that is gone.
void DragBloodCleaner::onPointerDown() {
  if (isDone) return;
  GameObject& tool = gameObject();
  takeUp();
  engine().tweens().start(tool, outExpo(TweenKind::ScaleTo, {1, 1, 0}, AxisXY, kTurnSeconds));
  turnTo(tool, 0, kTurnSeconds);
  Pointer->setActive(true);
}

void DragBloodCleaner::onPointerUp() {
  if (isDone) return;
  GameObject& tool = gameObject();
  dropHome(kHome);
  turnTo(tool, kRestZ, kTurnSeconds);
  setOwnHint(true);
  setSound(tool, false);
  Pbar->setActive(false);
  Pointer->setActive(false);
}

void DragBloodCleaner::offSpot() { setSound(gameObject(), false); }

void DragBloodCleaner::onSpot() {
  setSound(gameObject(), true);
  Pointer->setActive(false);
}

void DragBloodCleaner::rubbed() {
  GameObject& soak = gameObject().child(0);
  // Each step adds 0.003, so 100 steps make the soak 0.3 more opaque.
  setWhite(soak, opacity(soak) + kSoakStep);
}

void DragBloodCleaner::spotClean() {
  GameObject& tool = gameObject();
  setSound(tool, false);
  // From here a release is ignored too; its drop home would compete with the slide-out.
  isDone = true;
  Wound->setActive(false);
  // The steps need not add up to full opacity, so the soak is set to it here.
  setWhite(tool.child(0), 1);
  GameObject& next = *Picker;
  next.setActive(true);
  Pbar->setActive(false);
  slideX(next, 0, 1);
  // The callback finds its method by name: the string must match the one registered in bind.
  slideX(tool, kSlideOutX, 1, &tool, "onComplete");
}

void DragBloodCleaner::onComplete() {
  Particles->setActive(true);
  engine().destroy(*Pointer);
  engine().destroy(*Wound);
  engine().destroy(gameObject());
}

void DragBloodCleaner::bind(Binder<DragBloodCleaner>& b) {
  b.field("screenPoint", &DragBloodCleaner::screenPoint);
  b.field("offset", &DragBloodCleaner::offset);
  b.field("Wound", &DragBloodCleaner::Wound);
  b.field("Picker", &DragBloodCleaner::Picker);
  b.field("Pointer", &DragBloodCleaner::Pointer);
  b.field("Particles", &DragBloodCleaner::Particles);
  b.field("Pbar", &DragBloodCleaner::Pbar);
  b.field("isDone", &DragBloodCleaner::isDone);
  b.method("onComplete", &DragBloodCleaner::onComplete);
}

SW_REGISTER_COMPONENT(DragBloodCleaner);

}  // namespace sw
