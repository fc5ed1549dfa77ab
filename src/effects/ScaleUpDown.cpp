/*
 * Turns the shared scale settings into a tween request and starts it from both the start and the
 * enable step.
 */
#include "effects/ScaleUpDown.h"

#include "platform/core/Engine.h"

namespace sw {

TweenRequest ScaleSettings::scale(TweenKind kind, LoopMode loop) const {
  TweenRequest r;
  r.kind = kind;
  r.value = {xScale, yScale, 0};
  r.axes = AxisXY;
  r.duration = time;
  r.ease = Ease::Linear;
  r.loop = loop;
  return r;
}

// ScaleToFlag is not looked at: a pulse is what this component does unless told otherwise.
void ScaleUpDown::startScale() {
  // ScaleByFlag wins over ScaleToOnceFlag when both are set.
  if (ScaleByFlag) engine().tweens().start(gameObject(), scale(TweenKind::ScaleBy, LoopMode::PingPong));
  else if (ScaleToOnceFlag) engine().tweens().start(gameObject(), scale(TweenKind::ScaleTo, LoopMode::None));
  else engine().tweens().start(gameObject(), scale(TweenKind::ScaleTo, LoopMode::PingPong));
}

void ScaleUpDown::start() { startScale(); }
// The first activation can ask for the same tween twice; as in moveTo, this counts on the tween
// manager dropping the repeat.
void ScaleUpDown::onEnable() { startScale(); }

void ScaleUpDown::bind(Binder<ScaleUpDown>& b) { bindSettings(b); }

SW_REGISTER_COMPONENT(ScaleUpDown);

}  // namespace sw
