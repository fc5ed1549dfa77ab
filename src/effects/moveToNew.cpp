#include "effects/moveToNew.h"

#include "platform/core/Engine.h"

namespace sw {

TweenRequest moveToNew::withCallback(TweenRequest r) const {
  r.callbackTarget = gameObject().ref();
  r.callback = "CallTargetFunctionMT";
  return r;
}

// The rows are checked in this order on purpose: a one-shot move with callFuncOnEnd loses to
// either loop flag, and then nothing calls back.
void moveToNew::startMotion() {
  const Vec3 v = motionValue(gameObject());
  auto& tweens = engine().tweens();
  GameObject& o = gameObject();
  if (MoveByFlag && !callFuncOnEnd) tweens.start(o, move(TweenKind::MoveBy, v, time, LoopMode::None));
  else if (MoveByFlagInLoop) tweens.start(o, move(TweenKind::MoveBy, v, time, LoopMode::PingPong));
  else if (MoveToFlagInLoop) tweens.start(o, move(TweenKind::MoveTo, moveToValue(o), time, LoopMode::PingPong));
  else if (MoveToFlag && !callFuncOnEnd) tweens.start(o, move(TweenKind::MoveTo, moveToValue(o), time, LoopMode::None));
  else if (MoveByFlag) tweens.start(o, withCallback(move(TweenKind::MoveBy, v, time, LoopMode::None)));
  else if (MoveToFlag) tweens.start(o, withCallback(move(TweenKind::MoveTo, moveToValue(o), time, LoopMode::None)));
}

void moveToNew::start() { startMotion(); }

void moveToNew::onEnable() {
  startMotion();
  // Depth 1, not moveTo's 0: the objects this one places rest one unit behind the cast.
  if (setCustomStartingPosition) gameObject().setLocalPosition({CustomXPos, CustomYPos, 1});
  if (!MoveOutOfScreen && !MoveOutOfScreenRight) return;
  TweenRequest out = slideOut(gameObject(), MoveOutOfScreen ? -10.0f : 5.0f);
  if (callFuncOnEnd) out = withCallback(out);
  engine().tweens().start(gameObject(), out);
}

void moveToNew::CallTargetFunctionMT() {
  // An unset target reaches nobody, like a method that no component has.
  if (GameObject* target = targetObject.get()) engine().sendMessage(*target, targetFunction);
}

void moveToNew::bind(Binder<moveToNew>& b) {
  bindSettings(b);
  b.field("callFuncOnEnd", &moveToNew::callFuncOnEnd);
  b.field("targetFunction", &moveToNew::targetFunction);
  b.field("targetObject", &moveToNew::targetObject);
  b.method("CallTargetFunctionMT", &moveToNew::CallTargetFunctionMT);
}

SW_REGISTER_COMPONENT(moveToNew);

}  // namespace sw
