#pragma once
// A plain draggable object: follows the finger, but only while the follow position stays
// strictly inside the world rectangle -5 < x < 5, -3 < y < 5; outside it the object waits
// where it was last moved. No target, no sound, no release handling.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class DragObject : public DragTool {
 public:

  /// True when a follow position lies strictly inside the rectangle the object may use.
  static bool inside(Vec3 p) { return -5 < p.x && p.x < 5 && -3 < p.y && p.y < 5; }

  void onPointerDown() override;
  void onPointerDrag() override;

  static void bind(Binder<DragObject>& b);
};

}  // namespace sw
