#include "tools/DragObject.h"

#include "platform/core/Engine.h"

namespace sw {

void DragObject::onPointerDown() { grab(); }

// Not clamped to the edge: a finger beyond it leaves the object where it last was.
void DragObject::onPointerDrag() {
  const Vec3 p = model_.followPoint(engine(), offset);
  if (inside(p)) gameObject().setPosition(p);
}

void DragObject::bind(Binder<DragObject>& b) {
  b.field("screenPoint", &DragObject::screenPoint);
  b.field("offset", &DragObject::offset);
}

SW_REGISTER_COMPONENT(DragObject);

}  // namespace sw
