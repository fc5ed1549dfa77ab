/*
 * Drives the tissue from pick-up to hand-over, on top of the rubbing in RubbingTool. Picture,
 * pointers and the box's hint are switched together at pick-up and back at release. When the
 * second spot is clean, onComplete sends the box out and brings the bandage in.
 */
#include "tools/DragTissue.h"

#include "platform/core/Engine.h"

namespace sw {

bool DragTissue::sceneFacts() {
  return hasChildren("Blood", Blood, kSpots) && hasChildren("DustPointers", DustPointers, kSpots);
}

void DragTissue::onPointerDown() {
  if (isDone) return;
  GameObject& tool = gameObject();
  takeUp();  // its hint is the box's pulse
  DustPointers->setActive(true);
  ToolModel::hintOff(*TissueBox);
  showOwnPicture(tool, true);
}

void DragTissue::onPointerUp() {
  if (isDone) return;
  GameObject& tool = gameObject();
  // Its place is in the box, which it is a child of.
  if (hasActed()) tool.setLocalPosition(kInBox);
  else missed(tool, kInBox, Space::Local);
  setSound(tool, false);
  Pbar->setActive(false);
  DustPointers->setActive(false);
  ToolModel::hintOn(*TissueBox);
  showOwnPicture(tool, false);
}

void DragTissue::spotClean() {
  // True means both spots are done; until then the rubbing goes on with the spot at count.
  if (nextOfTwoSpots(*DustPointers, count)) onComplete();
}

void DragTissue::onComplete() {
  GameObject& next = *Bandage;
  next.setActive(true);
  Particles->setActive(true);
  engine().destroy(*DustPointers);
  // The pointers are being destroyed, so a release after this must return before it touches them.
  isDone = true;
  slideX(next, 0, kSlideSeconds);
  // The callback goes to the tissue, not to the box that slides, because DestroyTissue is the
  // tissue's method.
  slideX(*TissueBox, kSlideOutX, kSlideSeconds, &gameObject(), "DestroyTissue");
  hideBar();
}

void DragTissue::DestroyTissue() { engine().destroy(*TissueBox); }

void DragTissue::bind(Binder<DragTissue>& b) {
  b.field("screenPoint", &DragTissue::screenPoint);
  b.field("offset", &DragTissue::offset);
  b.field("TissueBox", &DragTissue::TissueBox);
  b.field("Blood", &DragTissue::Blood);
  b.field("Bandage", &DragTissue::Bandage);
  b.field("DustPointers", &DragTissue::DustPointers);
  b.field("Particles", &DragTissue::Particles);
  b.field("Pbar", &DragTissue::Pbar);
  b.field("count", &DragTissue::count);
  b.field("isDone", &DragTissue::isDone);
  b.method("onComplete", &DragTissue::onComplete);
  b.method("DestroyTissue", &DragTissue::DestroyTissue);
}

SW_REGISTER_COMPONENT(DragTissue);

}  // namespace sw
