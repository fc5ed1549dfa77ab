#pragma once
// A picker that lifts three items from the patient, one after the other, and drops each in a
// tray that slides in while the picker is held. After the third drop the tray leaves and the
// next objects slide in. Child 0 is the empty picker, child 1 the picker holding an item.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class PickerCleaning : public DragTool {
 public:
  ObjectRef StarParticles;
  ObjectRef IceCubes;      // the next objects
  ObjectRef Tray;          // the drop zone; child k shows dropped item k
  ObjectRef PickerStuff1;  // the items, lifted in this order
  ObjectRef PickerStuff2;
  ObjectRef PickerStuff3;
  bool IsDone = false;     // set only by the scene
  int count = 0;           // the item held or last dropped, 0 to 2
  bool isDragging = false; // drag latch, set by each drop

  static constexpr Vec3 kHome{2.03f, -2.89f, 0};
  static constexpr float kTrayInX = -1.78f;
  static constexpr float kTrayOutX = -5;
  static constexpr float kIceCubesX = 2.22f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  static void bind(Binder<PickerCleaning>& b);

 private:
  void slideTray(float x);
  void scaleEmptyPicker(float s);

};

}  // namespace sw
