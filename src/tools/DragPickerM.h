#pragma once
// The twin of DragPicker without particles or knee angles: the pins go to the tray, then the
// next tool slides in.
#include "tools/SurgicalPicker.h"

namespace sw {

template <class T>
class Binder;

class DragPickerM : public SurgicalPicker {
 public:
  ObjectRef NextTool;  // inactive until the end
  ObjectRef Pointer;   // target pointer, shown while held

  static constexpr Vec3 kHome{0, -4.11f, 0};
  static constexpr float kTrayInX = -1.8f;
  // Lying flat at home: tilted, the tweezers' tip went below the screen's bottom edge.
  static constexpr float kRestZ = 0;

  void onComplete() override;

  static void bind(Binder<DragPickerM>& b);

 protected:
  Poses poses() const override { return {0.7f, kTrayInX, kRestZ, kHome}; }
  GameObject& heldMarker() const override { return *Pointer; }
};

}  // namespace sw
