#include "effects/moveTo.h"

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"

namespace sw {

Vec3 MoveSettings::motionValue(const GameObject& object) const {
  const Vec3 here = object.position();
  const float x = freezXpos && !freezYpos ? here.x : xPos;
  const float y = freezYpos ? here.y : yPos;
  return {x, y, 0};
}

TweenRequest MoveSettings::move(TweenKind kind, Vec3 value, float seconds, LoopMode loop) {
  TweenRequest r;
  r.kind = kind;
  r.value = value;
  r.axes = AxisXY;
  r.duration = seconds;
  r.ease = Ease::Linear;
  r.loop = loop;
  return r;
}

TweenRequest MoveSettings::slideOut(const GameObject& object, float x) {
  return move(TweenKind::MoveTo, offStage(object, {x, object.position().y, 0}), 1, LoopMode::None);
}

Vec3 MoveSettings::moveToValue(const GameObject& object) const {
  Vec3 v = motionValue(object);
  if (!(freezXpos && !freezYpos)) v = offStage(object, v);  // a frozen x is where it is
  return v;
}

Vec3 MoveSettings::offStage(const GameObject& object, Vec3 to) {
  // A place beyond the stage's edge is as far beyond a wider screen's.
  return {Camera::offStageX(object.engine(), to.x), to.y, to.z};
}

// Enable and start both land here on the first activation; the second request is the same
// tween and the tween manager drops it, so the object moves once.
void moveTo::startMotion() {
  const Vec3 v = motionValue(gameObject());
  auto& tweens = engine().tweens();
  if (MoveByFlag) tweens.start(gameObject(), move(TweenKind::MoveBy, v, time, LoopMode::None));
  // A bob is about the object's own place: in its parent's space, so that it goes along when
  // the parent moves (a hint arrow on a tray that slides in).
  else if (MoveByFlagInLoop) tweens.start(gameObject(), inLocalSpace(move(TweenKind::MoveBy, v, time, LoopMode::PingPong)));
  else if (MoveToFlagInLoop) tweens.start(gameObject(), move(TweenKind::MoveTo, moveToValue(gameObject()), time, LoopMode::PingPong));
  else if (MoveToFlag) tweens.start(gameObject(), move(TweenKind::MoveTo, moveToValue(gameObject()), time, LoopMode::None));
}

void moveTo::start() { startMotion(); }

void moveTo::onEnable() {
  if (setCustomStartingPosition) gameObject().setLocalPosition({CustomXPos, CustomYPos, 0});
  startMotion();
  // Both slide-outs are move-to tweens, so with both flags the right one replaces the left.
  if (MoveOutOfScreen) engine().tweens().start(gameObject(), slideOut(gameObject(), -10));
  if (MoveOutOfScreenRight) engine().tweens().start(gameObject(), slideOut(gameObject(), 5));
}

void moveTo::bind(Binder<moveTo>& b) { bindSettings(b); }

SW_REGISTER_COMPONENT(moveTo);

}  // namespace sw
