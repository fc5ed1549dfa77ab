/*
 * Pulses the cap with the tween it shares with CapScaleUpdown, then turns a tap into a hand-over
 * to the bottle. The cap hides last, so a failed lookup leaves it on screen.
 */
#include "effects/BottelCapMotor.h"

#include "effects/CapScaleUpdown.h"
#include "effects/ScaleTo.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"

namespace sw {

void BottelCapMotor::start() { engine().tweens().start(gameObject(), capPulse()); }

void BottelCapMotor::onPointerDown() {
  recordTap(gameObject(), ScreenPoint, Offset);
  // A bottle without its collider or hint ends the tap here, before the cap goes.
  GameObject& target = *bottel;
  auto* box = target.getComponent<BoxCollider>();
  if (!box) throw MissingReference("\"" + target.name() + "\" has no BoxCollider");
  // Enabled before the hint is looked up: a bottle with a collider but no ScaleTo keeps the
  // collider on.
  box->setEnabled(true);
  auto* hint = target.getComponent<ScaleTo>();
  if (!hint) throw MissingReference("\"" + target.name() + "\" has no ScaleTo");
  hint->setEnabled(true);
  gameObject().setActive(false);
}

void BottelCapMotor::bind(Binder<BottelCapMotor>& b) {
  b.field("bottel", &BottelCapMotor::bottel);
  b.field("ScreenPoint", &BottelCapMotor::ScreenPoint);
  b.field("Offset", &BottelCapMotor::Offset);
}

SW_REGISTER_COMPONENT(BottelCapMotor);

}  // namespace sw
