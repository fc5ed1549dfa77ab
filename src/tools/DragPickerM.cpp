/*
 * Ends a pin-picking round: it hides the target pointer, plays the closing sound and lets the next
 * tool slide in, while the picking itself is left to SurgicalPicker. The fields and methods are
 * bound by name below, inherited ones too.
 */
#include "tools/DragPickerM.h"

#include "platform/core/Engine.h"

namespace sw {

void DragPickerM::onComplete() {
  Pointer->setActive(false);
  // The tray's clink is the last piece's; the tool chimes for all of them.
  ToolModel::playSound(gameObject(), AudioClip{kDoneSound});
  slideOutFor(*NextTool, 0);
}

void DragPickerM::bind(Binder<DragPickerM>& b) {
  b.field("screenPoint", &DragPickerM::screenPoint);
  b.field("offset", &DragPickerM::offset);
  b.field("NextTool", &DragPickerM::NextTool);
  b.field("pickerCollider", &DragPickerM::pickerCollider);
  b.field("Pins", &DragPickerM::Pins);
  b.field("PickerAfterPick", &DragPickerM::PickerAfterPick);
  b.field("Tray", &DragPickerM::Tray);
  b.field("Pointer", &DragPickerM::Pointer);
  b.field("count", &DragPickerM::count);
  b.field("isDone", &DragPickerM::isDone);
  b.method("onComplete", &DragPickerM::onComplete);
  b.method("DestroyObect", &DragPickerM::DestroyObect);
}

SW_REGISTER_COMPONENT(DragPickerM);

}  // namespace sw
