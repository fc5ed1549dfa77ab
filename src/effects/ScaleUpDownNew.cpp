/*
 * Picks a tween from the scale flags and can send a named message to another object when a
 * one-shot scale ends. The start step plays first; later enables play again.
 */
#include "effects/ScaleUpDownNew.h"

#include "platform/core/Engine.h"

namespace sw {

// ScaleByFlag with callFuncOnEnd falls through to the rows below, as if it were not set.
void ScaleUpDownNew::startScale() {
  auto& tweens = engine().tweens();
  GameObject& o = gameObject();
  // Example: ScaleByFlag, callFuncOnEnd and ScaleToFlag together give a scale-to pulse without a
  // callback.
  if (ScaleByFlag && !callFuncOnEnd) {
    tweens.start(o, scale(TweenKind::ScaleBy, LoopMode::PingPong));
  } else if (ScaleToOnceFlag && callFuncOnEnd) {
    TweenRequest r = scale(TweenKind::ScaleTo, LoopMode::None);
    r.callbackTarget = o.ref();
    r.callback = "CallTargetFunctionST";
    tweens.start(o, r);
  } else if (ScaleToOnceFlag) {
    tweens.start(o, scale(TweenKind::ScaleTo, LoopMode::None));
  } else if (ScaleToFlag) {
    // With no flag set nothing starts, unlike ScaleUpDown, which then pulses.
    tweens.start(o, scale(TweenKind::ScaleTo, LoopMode::PingPong));
  }
}

void ScaleUpDownNew::start() {
  startScale();
  // Never cleared here, so from now on each enable replays the scale.
  startActivated = true;
}

void ScaleUpDownNew::onEnable() {
  if (startActivated) startScale();
}

void ScaleUpDownNew::CallTargetFunctionST() {
  log("CallingFunction");
  // An empty target reference skips the message; the log line is still written.
  if (GameObject* target = targetObject.get()) engine().sendMessage(*target, targetFunction);
}

void ScaleUpDownNew::bind(Binder<ScaleUpDownNew>& b) {
  bindSettings(b);
  b.field("callFuncOnEnd", &ScaleUpDownNew::callFuncOnEnd);
  b.field("targetFunction", &ScaleUpDownNew::targetFunction);
  b.field("targetObject", &ScaleUpDownNew::targetObject);
  b.method("CallTargetFunctionST", &ScaleUpDownNew::CallTargetFunctionST);
}

SW_REGISTER_COMPONENT(ScaleUpDownNew);

}  // namespace sw
