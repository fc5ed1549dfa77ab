#pragma once
// The rod tool: one use per child of Rods, in order. Each hit shows that rod in the bone and
// drops the tool below the screen; it rises again for the next rod, or after the last one
// waits there while the screw tool slides in, then goes. It turns to 65 degrees in the hand.
#include "tools/PlacingTool.h"

namespace sw {

template <class T>
class Binder;

class DragRod : public PlacingTool {
 public:
  ObjectRef Rods;   // one inactive child per rod, in order
  ObjectRef Screw;  // the next tool, inactive until the last rod is set

  static constexpr float kHeldZ = 65;

  static void bind(Binder<DragRod>& b);

 protected:
  const ObjectRef& placed() const override { return Rods; }
  const char* placedField() const override { return "Rods"; }
  const ObjectRef& nextTool() const override { return Screw; }
  std::optional<float> heldTurn() const override { return kHeldZ; }
};

}  // namespace sw
