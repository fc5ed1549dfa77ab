#pragma once
// The retractor: dragged onto its pointer, it takes the bone layer with it to the left while
// the picker slides in, and then stays holding it. The screwdriver's finish brings both back.
// Let go away it goes home and its pointer stays shown, so the child still sees where to go.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class DragRetracter : public DragTool {
 public:
  ObjectRef pointer;    // target pointer and hit zone
  ObjectRef BoneLayer;  // pushed aside by the hit
  ObjectRef Picker;     // the next tool, inactive until the hit
  bool isDone = false;  // done flag and drag latch in one

  static constexpr Vec3 kHome{0, -3.0f, 0};  // the whole retractor shows
  static constexpr float kHeldZ = 20;
  static constexpr float kHoldingZ = 3;
  static constexpr float kAsideX = -3;
  static constexpr float kAsideSeconds = 2;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  static void bind(Binder<DragRetracter>& b);
};

}  // namespace sw
