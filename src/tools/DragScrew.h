#pragma once
// The screw tool: one use per child of Screw, in order. Each hit shows that loose screw in
// place and drops the tool below the screen; it rises again for the next screw, or after the
// last one waits there while the screwdriver slides in, then goes.
#include "tools/PlacingTool.h"

namespace sw {

template <class T>
class Binder;

class DragScrew : public PlacingTool {
 public:
  ObjectRef Screw;        // one inactive loose screw per child, in order (the screwdriver's too)
  ObjectRef ScrewDriver;  // the next tool, inactive until the last screw is placed

  static void bind(Binder<DragScrew>& b);

 protected:
  const ObjectRef& placed() const override { return Screw; }
  const char* placedField() const override { return "Screw"; }
  const ObjectRef& nextTool() const override { return ScrewDriver; }
  std::optional<float> heldTurn() const override { return std::nullopt; }
};

}  // namespace sw
