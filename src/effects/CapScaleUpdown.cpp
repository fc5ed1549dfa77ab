/*
 * Supplies the pulse and the tap record that both caps use, and runs the cap that hands over to a
 * picker. The start step begins the pulse; a tap records positions, hides the cap, then enables
 * the picker's collider and hint.
 */
#include "effects/CapScaleUpdown.h"

#include "effects/ScaleTo.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"

namespace sw {

TweenRequest capPulse() {
  TweenRequest r;
  r.kind = TweenKind::ScaleTo;
  r.value = {0.9f, 0.9f, 0};
  r.axes = AxisXY;
  r.duration = 0.5f;
  r.ease = Ease::Linear;
  // The duration covers one leg, so shrinking and growing back take 1 s together.
  r.loop = LoopMode::PingPong;
  return r;
}

void recordTap(const GameObject& object, Vec3& screenPoint, Vec3& offset) {
  Engine& e = object.engine();
  const Camera* cam = Camera::main(e);
  // Thrown before either output is written, so a tap without a main camera changes nothing in the
  // callers.
  if (!cam) throw MissingReference("no main camera");
  const Vec2 s = e.input().screenPosition();
  screenPoint = cam->worldToScreen(object.position());
  // Object minus pointer: an object at x = 2 with the pointer at world x = 1.5 gives an x offset
  // of 0.5.
  offset = object.position() - cam->screenToWorld({s.x, s.y, 0});
}

void CapScaleUpdown::start() { engine().tweens().start(gameObject(), capPulse()); }

void CapScaleUpdown::onPointerDown() {
  recordTap(gameObject(), ScreenPoint, Offset);
  gameObject().setActive(false);
  // The cap is gone first here; a picker without its collider or hint ends the tap after.
  GameObject& picker = *Picker;
  auto* box = picker.getComponent<BoxCollider>();
  if (!box) throw MissingReference("\"" + picker.name() + "\" has no BoxCollider");
  box->setEnabled(true);
  auto* hint = picker.getComponent<ScaleTo>();
  if (!hint) throw MissingReference("\"" + picker.name() + "\" has no ScaleTo");
  hint->setEnabled(true);
}

void CapScaleUpdown::bind(Binder<CapScaleUpdown>& b) {
  b.field("ScreenPoint", &CapScaleUpdown::ScreenPoint);
  b.field("Offset", &CapScaleUpdown::Offset);
  b.field("Picker", &CapScaleUpdown::Picker);
}

SW_REGISTER_COMPONENT(CapScaleUpdown);

}  // namespace sw
