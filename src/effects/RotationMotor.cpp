/*
 * Starts one endless ping-pong tween to 180 degrees on z, 1 s per leg, 2 s per round trip.
 */
#include "effects/RotationMotor.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

void RotationMotor::start() {
  TweenRequest r;
  r.kind = TweenKind::RotateTo;
  r.value = {0, 0, 180};
  r.axes = AxisZ;
  r.duration = 1;
  r.ease = Ease::Linear;
  r.loop = LoopMode::PingPong;
  engine().tweens().start(gameObject(), r);
}

SW_REGISTER_COMPONENT(RotationMotor);

}  // namespace sw
