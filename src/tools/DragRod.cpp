/*
 * Binds the rod tool's fields and methods by name and registers it. The dragging comes from
 * PlacingTool, which gets the rods, the next tool and the held angle through the header's
 * overrides.
 */
#include "tools/DragRod.h"

#include "platform/core/Registry.h"

namespace sw {

void DragRod::bind(Binder<DragRod>& b) {
  b.field("screenPoint", &DragRod::screenPoint);
  b.field("offset", &DragRod::offset);
  b.field("Pointer", &DragRod::Pointer);
  b.field("Rods", &DragRod::Rods);
  b.field("Screw", &DragRod::Screw);
  b.field("isCollide", &DragRod::isCollide);
  b.field("isDrag", &DragRod::isDrag);
  b.field("count", &DragRod::count);
  b.method("OpenDrag", &DragRod::OpenDrag);
  b.method("onComplete", &DragRod::onComplete);
}

SW_REGISTER_COMPONENT(DragRod);

}  // namespace sw
