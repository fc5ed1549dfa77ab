/*
 * Steps through the dirt spots by index: each cleaned spot raises count, which selects both the
 * next spot to rub and the place of the pointer. The last one closes the tool to input and goes
 * straight on to onComplete, which removes the spots and pointers and leaves for the next tool.
 */
#include "tools/DragDirtCleaner.h"

#include "platform/core/Engine.h"

namespace sw {

bool DragDirtCleaner::sceneFacts() {
  // Spots are fetched by index up to 2, and child 0 of Pointers is moved, so these children must
  // exist.
  return hasChildren("Dirt", Dirt, kSpots) && hasChildren("Pointers", Pointers, 1);
}

void DragDirtCleaner::onPointerDown() {
  if (isDone) return;
  holdInHand(*BudAfterPick, *Pointers);
}

void DragDirtCleaner::onPointerUp() {
  if (isDone) return;
  putBack(*BudAfterPick, *Pointers, kHome);
}

void DragDirtCleaner::spotClean() {
  count += 1;
  // With the third spot clean count is 3, which has no child; returning here keeps the lines below
  // from asking for it.
  if (count >= kSpots) {
    hideBar();
    isDone = true;
    onComplete();
    return;
  }
  emptyFill(1);  // the bar stays up, empty, for the next spot
  GameObject& pointers = *Pointers;
  // Count is already raised: after spot 0 the pointer moves to child 1.
  pointers.child(0).setPosition(Dirt->child(count).position());
  pointers.setActive(true);
}

void DragDirtCleaner::onComplete() {
  hideBar();
  engine().destroy(*Dirt);
  engine().destroy(*Pointers);
  leaveFor(*NextTool, *StarParticles);
}

void DragDirtCleaner::bind(Binder<DragDirtCleaner>& b) {
  b.field("screenPoint", &DragDirtCleaner::screenPoint);
  b.field("offset", &DragDirtCleaner::offset);
  b.field("Dirt", &DragDirtCleaner::Dirt);
  b.field("BudAfterPick", &DragDirtCleaner::BudAfterPick);
  b.field("NextTool", &DragDirtCleaner::NextTool);
  b.field("Pointers", &DragDirtCleaner::Pointers);
  b.field("StarParticles", &DragDirtCleaner::StarParticles);
  b.field("Pbar", &DragDirtCleaner::Pbar);
  b.field("isDone", &DragDirtCleaner::isDone);
  b.field("count", &DragDirtCleaner::count);
  b.method("onComplete", &DragDirtCleaner::onComplete);
  b.method("DestroyObect", &DragDirtCleaner::DestroyObect);
}

SW_REGISTER_COMPONENT(DragDirtCleaner);

}  // namespace sw
