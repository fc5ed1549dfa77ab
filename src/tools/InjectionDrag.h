#pragma once
// A syringe for one injection on a marked dot: dragged onto the dot it jumps into place, its
// plunger and fill animate, and then the Next button comes with stars and balloons.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class InjectionDrag : public DragTool {
 public:
  ObjectRef StarParticles;
  ObjectRef BalloonParticles;
  ObjectRef NextButton;
  ObjectRef InjectionDot;  // target pointer and hit zone
  bool IsDone = false;      // done flag
  bool isDragging = false;  // drag latch

  /// Where the syringe jumps on the hit, and where it rests.
  static constexpr Vec3 kInjectAt{-0.82f, -1.43f, 0};
  static constexpr Vec3 kHome{0, -3.92f, 0};

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onComplete();

  static void bind(Binder<InjectionDrag>& b);
};

}  // namespace sw
