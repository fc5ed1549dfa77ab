#pragma once
// A cream tube put on a wound with one touch: the first overlap with the wound settles the
// tube beside it, squeezes (its child 0 shows the cream) and sounds; 3 s later the blanket
// slides in and the tube slides out and is destroyed when the blanket is in place.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class DragCreame : public DragTool {
 public:
  ObjectRef Wound;          // its box is the hit zone
  ObjectRef Blanket;        // the next object
  ObjectRef Pointer;        // target pointer
  ObjectRef Particles;      // activated at the end
  bool isDrag = false;      // drag latch
  bool isCollide = false;   // done flag

  static constexpr Vec3 kHome{0, -3.25f, 0};
  static constexpr float kRestZ = 331;
  static constexpr Vec3 kBesideWound{1, 1.8f, 0};  // from the wound's centre
  static constexpr float kSqueezeSeconds = 3;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onComplete();

  static void bind(Binder<DragCreame>& b);

 private:
  bool sceneFacts() override;

};

}  // namespace sw
