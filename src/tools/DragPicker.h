#pragma once
// The pin picker that hands over to a syringe: three (or any number of) pins to the tray,
// then particles, and the syringe slides in. isKneeOp selects the knee surgery's angles.
#include "tools/SurgicalPicker.h"

namespace sw {

template <class T>
class Binder;

class DragPicker : public SurgicalPicker {
 public:
  ObjectRef Injection;  // the next tool, inactive until the end
  ObjectRef Particles;  // activated at the end
  ObjectRef Pointer;    // target pointer, shown while held
  bool isKneeOp = false;

  static constexpr Vec3 kHome{0, -3.4f, 0};  // turned as it rests, it needs the height to show whole
  static constexpr float kTrayInX = -1.8f;

  void onComplete() override;

  static void bind(Binder<DragPicker>& b);

 protected:
  Poses poses() const override;
  GameObject& heldMarker() const override { return *Pointer; }
};

}  // namespace sw
