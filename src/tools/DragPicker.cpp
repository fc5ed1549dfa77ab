/*
 * Supplies the resting poses and the ending of a pin picker whose drag, count and pin fields are
 * inherited from SurgicalPicker. Once onComplete runs, the pins give way to particles and the
 * syringe.
 */
#include "tools/DragPicker.h"

#include "platform/core/Engine.h"

namespace sw {

SurgicalPicker::Poses DragPicker::poses() const {
  // Only the two angles depend on isKneeOp; tray position and home are shared.
  return isKneeOp ? Poses{-45, kTrayInX, -18, kHome} : Poses{178, kTrayInX, 217, kHome};
}

void DragPicker::onComplete() {
  Pointer->setActive(false);
  // Pins is the holder, so one call removes the whole set.
  engine().destroy(*Pins);
  Particles->setActive(true);
  slideOutFor(*Injection, 0);
}

void DragPicker::bind(Binder<DragPicker>& b) {
  b.field("screenPoint", &DragPicker::screenPoint);
  b.field("offset", &DragPicker::offset);
  b.field("Injection", &DragPicker::Injection);
  b.field("pickerCollider", &DragPicker::pickerCollider);
  b.field("Pins", &DragPicker::Pins);
  b.field("PickerAfterPick", &DragPicker::PickerAfterPick);
  b.field("Tray", &DragPicker::Tray);
  b.field("Particles", &DragPicker::Particles);
  b.field("Pointer", &DragPicker::Pointer);
  b.field("isKneeOp", &DragPicker::isKneeOp);
  b.field("count", &DragPicker::count);
  b.field("isDone", &DragPicker::isDone);
  b.method("onComplete", &DragPicker::onComplete);
  b.method("DestroyObect", &DragPicker::DestroyObect);
}

SW_REGISTER_COMPONENT(DragPicker);

}  // namespace sw
