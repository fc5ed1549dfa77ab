/*
 * Drops the bee with one tween in local space and hides it from that tween's completion callback.
 */
#include "effects/DeadBeeAnim.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

void DeadBeeAnim::start() {
  GameObject& bee = gameObject();
  const TweenRequest fall = linearTween(TweenKind::MoveTo, {0, kFallenY, 0}, AxisY, kFallSeconds);
  // The callback is given by name, so this string must match the one registered in bind.
  engine().tweens().start(bee, withCallback(inLocalSpace(fall), bee, "onComplete"));
}

void DeadBeeAnim::onComplete() { gameObject().setActive(false); }

void DeadBeeAnim::bind(Binder<DeadBeeAnim>& b) { b.method("onComplete", &DeadBeeAnim::onComplete); }

SW_REGISTER_COMPONENT(DeadBeeAnim);

}  // namespace sw
