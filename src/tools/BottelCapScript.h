#pragma once
// A bottle cap that opens when touched: it arms the picker (its collider on, a pulse to draw
// the eye) and disappears. It has no drag or release handling.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class BottelCapScript : public DragTool {
 public:
  ObjectRef Picker;           // starts to pulse
  ObjectRef PickerGameObject; // its box collider is enabled

  void onPointerDown() override;

  static void bind(Binder<BottelCapScript>& b);
};

}  // namespace sw
