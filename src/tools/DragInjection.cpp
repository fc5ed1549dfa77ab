/*
 * Gives an injection as a chain of timed steps, each started by the end of the one before. A drag
 * onto the pointer locks the syringe and moves it into place, then injectPatient, MoveOut and
 * onComplete follow through tween callbacks by name. iscollide is set at the hit and not cleared,
 * so the finger has no part in the chain once it runs. The count of injections lives in
 * GameManager, outside this component, and decides whether the ending brings the Next button.
 */
#include "tools/DragInjection.h"

#include <string>

#include "effects/ScaleTo.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"
#include "session/GameManager.h"

namespace sw {

void DragInjection::onPointerDown() {
  if (iscollide) return;
  GameObject& tool = gameObject();
  isDrag = false;
  ToolModel::takeFromTweens(tool);  // a return still under way would pull it from the finger
  grab();
  setOwnHint(false);
  tool.setLocalScale({0.6f, 0.6f, 0.8f});
  GameObject& pointer = *Pointer;
  // Placed on the swelling before it is switched on, so it appears where the drag must end.
  pointer.setPosition(Bump->position());
  pointer.setActive(true);
}

void DragInjection::onPointerDrag() {
  if (isDrag) return;
  GameObject& tool = gameObject();
  follow();
  if (!ToolModel::overlaps(*InjectionCollider, *Pointer)) return;
  log(std::to_string(GameManager::Instance(engine()).injection_Counter));
  iscollide = true;
  isDrag = true;
  acted();
  GameObject& pointer = *Pointer;
  pointer.setActive(false);
  TweenManager& tweens = engine().tweens();
  // The turn and the move both take one second, so the syringe is at its angle when injectPatient
  // starts.
  tweens.start(tool, linearTween(TweenKind::RotateTo, {0, 0, 124}, AxisZ, 1));
  const Vec3 at = pointer.position();
  // A pointer at (2, 1) brings the syringe to (3, 1.7).
  tweens.start(tool, withCallback(linearTween(TweenKind::MoveTo, {at.x + 1, at.y + 0.7f, 0}, AxisXY, 1), tool, "injectPatient"));
}

void DragInjection::injectPatient() {
  GameObject& tool = gameObject();
  ToolModel::setSound(tool, true);
  TweenManager& tweens = engine().tweens();
  GameObject& pullar = *Pullar;
  const Vec3 p = pullar.position();
  // The 1.7 seconds of this move set the pace, since its end calls MoveOut. The fill and the
  // swelling take 2 seconds and finish during the slide, which ends 2.7 seconds after this point.
  tweens.start(pullar, withCallback(linearTween(TweenKind::MoveTo, {p.x - 0.48f, p.y - 0.35f, 0}, AxisXY, 1.7f), tool, "MoveOut"));
  tweens.start(*Filler, linearTween(TweenKind::ScaleTo, {0, 0, 0}, AxisY, 2));
  tweens.start(*Bump, linearTween(TweenKind::ScaleTo, {0, 0, 0}, AxisXY, 2));
}

void DragInjection::MoveOut() {
  GameObject& tool = gameObject();
  slideX(tool, kAsideX, 1, &tool, "onComplete");
}

void DragInjection::onComplete() {
  GameManager& session = GameManager::Instance(engine());
  session.injection_Counter += 1;
  // The count already includes this injection: going from 0 to 1 brings no button, going from 1 to
  // 2 does.
  if (session.injection_Counter > 1) {
    Baloons->setActive(true);
    engine().tweens().start(*Next, linearTween(TweenKind::MoveTo, {2.55f, 0, 0}, AxisX, 0.5f));
  }
  GameObject& stars = *StarParticle;
  // Switched off first so that it starts afresh even if an earlier injection left it on.
  stars.setActive(false);
  stars.setActive(true);
  // The syringe stays in the scene but no longer answers the finger; its sound goes on.
  engine().destroy(*this);
}

void DragInjection::onPointerUp() {
  // After a hit the tweens own the syringe, so a release must not send it home.
  if (iscollide) return;
  GameObject& tool = gameObject();
  Pointer->setActive(false);
  TweenManager& tweens = engine().tweens();
  TweenRequest turn = linearTween(TweenKind::RotateTo, {0, 0, 57}, AxisAll, 0.2f);
  turn.ease = Ease::EaseOutExpo;  // the default ease of a request that names none
  tweens.start(tool, turn);
  setOwnHint(true);
  // A syringe that has not acted yet goes through missed instead; both ways lead to posx, posy.
  if (hasActed()) ToolModel::returnHomeBy(tool, {posx, posy, 0}, 0.3f, Ease::EaseOutExpo);
  else missed(tool, {posx, posy, 0});
}

void DragInjection::bind(Binder<DragInjection>& b) {
  b.field("screenPoint", &DragInjection::screenPoint);
  b.field("offset", &DragInjection::offset);
  b.field("InjectionCollider", &DragInjection::InjectionCollider);
  b.field("Pullar", &DragInjection::Pullar);
  b.field("Filler", &DragInjection::Filler);
  b.field("Pointer", &DragInjection::Pointer);
  b.field("Bump", &DragInjection::Bump);
  b.field("StarParticle", &DragInjection::StarParticle);
  b.field("Baloons", &DragInjection::Baloons);
  b.field("Next", &DragInjection::Next);
  b.field("posx", &DragInjection::posx);
  b.field("posy", &DragInjection::posy);
  b.field("isDrag", &DragInjection::isDrag);
  b.field("isFill", &DragInjection::isFill);
  b.field("iscollide", &DragInjection::iscollide);
  b.method("injectPatient", &DragInjection::injectPatient);
  b.method("MoveOut", &DragInjection::MoveOut);
  b.method("onComplete", &DragInjection::onComplete);
}

SW_REGISTER_COMPONENT(DragInjection);

}  // namespace sw
