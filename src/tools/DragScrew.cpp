/*
 * Binds the screw tool's fields and methods by name and registers it. The dragging comes from
 * PlacingTool; the header's overrides name the screws to place and the screwdriver that follows,
 * with no held angle.
 */
#include "tools/DragScrew.h"

#include "platform/core/Registry.h"

namespace sw {

void DragScrew::bind(Binder<DragScrew>& b) {
  b.field("screenPoint", &DragScrew::screenPoint);
  b.field("offset", &DragScrew::offset);
  b.field("Pointer", &DragScrew::Pointer);
  b.field("Screw", &DragScrew::Screw);
  b.field("ScrewDriver", &DragScrew::ScrewDriver);
  b.field("isCollide", &DragScrew::isCollide);
  b.field("isDrag", &DragScrew::isDrag);
  b.field("count", &DragScrew::count);
  b.method("OpenDrag", &DragScrew::OpenDrag);
  b.method("onComplete", &DragScrew::onComplete);
}

SW_REGISTER_COMPONENT(DragScrew);

}  // namespace sw
