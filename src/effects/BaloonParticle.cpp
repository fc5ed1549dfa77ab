/*
 * Starts a single linear tween that lifts the object to height 16.8 in 1.5 s, with no callback at
 * its end.
 */
#include "effects/BaloonParticle.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

void BaloonParticle::start() {
  TweenRequest r;
  r.kind = TweenKind::MoveTo;
  r.value = {0, 16.8f, 0};
  r.axes = AxisY;  // x kept
  r.duration = 1.5f;
  r.ease = Ease::Linear;
  engine().tweens().start(gameObject(), r);
}

SW_REGISTER_COMPONENT(BaloonParticle);

}  // namespace sw
