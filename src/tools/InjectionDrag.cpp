/*
 * Plays a single injection driven by pointer events. A pick-up enlarges and turns the syringe and
 * shows the dot; the drag event that finds the syringe over the dot sets both flags and starts the
 * tweens, the last of which calls onComplete by name to show the rewards. From then on isDragging
 * stops further drags and IsDone keeps a release from undoing the chain.
 */
#include "tools/InjectionDrag.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

namespace {

TweenRequest scaleXY(float s, float seconds) {
  return linearTween(TweenKind::ScaleTo, {s, s, 0}, AxisXY, seconds);
}

}  // namespace

// No done-flag check here: picked up again during its chain, it still scales, turns and
// shows its dot.
void InjectionDrag::onPointerDown() {
  GameObject& tool = gameObject();
  TweenManager& tweens = engine().tweens();
  tweens.start(tool, scaleXY(0.8f, 0.5f));
  turnTo(tool, -128.6f, 0.5f, Ease::Linear);
  InjectionDot->setActive(true);
  grab();
}

void InjectionDrag::onPointerDrag() {
  if (isDragging) return;
  GameObject& tool = gameObject();
  follow();
  if (!ToolModel::overlaps(tool, *InjectionDot)) return;
  ToolModel::setSound(tool, true);
  IsDone = true;
  isDragging = true;
  acted();
  tool.setPosition(kInjectAt);
  TweenManager& tweens = engine().tweens();
  // Back to the resting 0.7 already here, because onPointerUp returns early once IsDone is set and
  // won't shrink it.
  tweens.start(tool, scaleXY(0.7f, 0.5f));
  tweens.start(tool.child(2), inLocalSpace(linearTween(TweenKind::MoveTo, {0, 0.43f, 0}, AxisXY, 1)));
  // The tween runs on child 1 but reports to the tool, which owns onComplete. It lasts 1 s like
  // the move of child 2, so the syringe isn't hidden halfway through either.
  tweens.start(tool.child(1), withCallback(linearTween(TweenKind::ScaleTo, {0, 0.03f, 0}, AxisY, 1), tool, "onComplete"));
}

void InjectionDrag::onPointerUp() {
  InjectionDot->setActive(false);
  // After a hit, dropHome would pull the syringe off kInjectAt while the tweens still run.
  if (IsDone) return;
  GameObject& tool = gameObject();
  TweenManager& tweens = engine().tweens();
  tweens.start(tool, scaleXY(0.7f, 0.5f));
  turnTo(tool, -101.9f, 0.5f, Ease::Linear);
  dropHome(kHome, Back::AtOnce);
}

void InjectionDrag::onComplete() {
  GameObject& tool = gameObject();
  ToolModel::setSound(tool, false);
  StarParticles->setActive(true);
  InjectionDot->setActive(false);
  tool.setActive(false);
  NextButton->setActive(true);
  BalloonParticles->setActive(true);
}

void InjectionDrag::bind(Binder<InjectionDrag>& b) {
  b.field("StarParticles", &InjectionDrag::StarParticles);
  b.field("BalloonParticles", &InjectionDrag::BalloonParticles);
  b.field("NextButton", &InjectionDrag::NextButton);
  b.field("InjectionDot", &InjectionDrag::InjectionDot);
  b.field("ScreenPoint", &InjectionDrag::screenPoint);
  b.field("Offset", &InjectionDrag::offset);
  b.field("IsDone", &InjectionDrag::IsDone);
  b.field("isDragging", &InjectionDrag::isDragging);
  b.method("onComplete", &InjectionDrag::onComplete);
}

SW_REGISTER_COMPONENT(InjectionDrag);

}  // namespace sw
