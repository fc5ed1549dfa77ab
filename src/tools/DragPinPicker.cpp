/*
 * Sets up and finishes a pin round for two treatments, with isCleaning choosing between them.
 * poses() gives the angle, home and scale, extraSceneFacts() adds a check on the pointers, and
 * onComplete() closes the round.
 */
#include "tools/DragPinPicker.h"

#include "platform/core/Engine.h"

namespace sw {

SurgicalPicker::Poses DragPinPicker::poses() const {
  return isCleaning ? Poses{0, kTrayInX, 45, kCleaningHome, kCleaningScale} : Poses{0, kTrayInX, -18, kHome};
}

// Pointer k is switched off and on with pin k, so fewer pointers than pins would mean an index
// past the last one.
bool DragPinPicker::extraSceneFacts() {
  return hasChildren("Pointers", Pointers, Pins->childCount());
}

void DragPinPicker::onComplete() {
  restartBurst(*StarParticles);
  // The pins go for good here, so nothing after this may ask for their count.
  engine().destroy(*Pins);
  slideOutFor(*NextTool, isCleaning ? kCleaningNextX : 0);
}

void DragPinPicker::bind(Binder<DragPinPicker>& b) {
  b.field("screenPoint", &DragPinPicker::screenPoint);
  b.field("offset", &DragPinPicker::offset);
  b.field("pickerCollider", &DragPinPicker::pickerCollider);
  b.field("Pins", &DragPinPicker::Pins);
  b.field("PickerAfterPick", &DragPinPicker::PickerAfterPick);
  b.field("Pointers", &DragPinPicker::Pointers);
  b.field("StarParticles", &DragPinPicker::StarParticles);
  b.field("NextTool", &DragPinPicker::NextTool);
  b.field("Tray", &DragPinPicker::Tray);
  b.field("count", &DragPinPicker::count);
  b.field("isDone", &DragPinPicker::isDone);
  b.field("isCleaning", &DragPinPicker::isCleaning);
  b.method("onComplete", &DragPinPicker::onComplete);
  b.method("DestroyObect", &DragPinPicker::DestroyObect);
}

SW_REGISTER_COMPONENT(DragPinPicker);

}  // namespace sw
