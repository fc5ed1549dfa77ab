/*
 * Runs a syringe over the wounds one at a time, `count` naming the current one. A press poses the
 * syringe and points at the wound; the first overlap while dragging snaps it into place and starts
 * three tweens of two seconds. The last of these calls onComplete, which resets the syringe for
 * the next wound or, after the final one, brings in the next tool. IsDone means an injection is
 * running and blocks pick-up and release, while isDragging stops further drags until the next
 * pick-up clears it.
 */
#include "tools/InjectionCleaningScript.h"

#include "effects/ScaleTo.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

GameObject& InjectionCleaningScript::wound() const { return Wounds->child(count); }

// At once, all three: the syringe sits back in its tray pose.
void InjectionCleaningScript::returnHome() {
  GameObject& tool = gameObject();
  tool.setLocalScale({0.7f, 0.7f, 0.7f});
  tool.setLocalRotation(Quat::fromEulerDeg({0, 0, -101.9f}));
  // Scale and rotation change at once, but the position jumps only after a hold that reached a
  // wound; otherwise dropHome plays the miss sound and lets the syringe drift.
  dropHome(kHome, Back::AtOnce);
}

void InjectionCleaningScript::onPointerDown() {
  GameObject& tool = gameObject();
  // During an injection a press must not grab or change the pose, as the syringe is held at the
  // wound; only the hint goes off.
  if (!IsDone) {
    GameObject& pointer = *InjectionPointer;
    // Moved before it is activated, so the arrows start their bob from the new wound.
    movePointer(pointer, wound().position());
    pointer.setActive(true);
    isDragging = false;
    tool.setLocalScale({0.8f, 0.8f, 0.8f});
    tool.setLocalRotation(Quat::fromEulerDeg({0, 0, -128.6f}));
    grab();
  }
  setOwnHint(false);
}

void InjectionCleaningScript::onPointerDrag() {
  if (isDragging) return;
  GameObject& tool = gameObject();
  follow();
  GameObject& w = wound();
  if (!ToolModel::overlaps(tool, w)) return;
  IsDone = true;
  isDragging = true;
  acted();
  InjectionPointer->setActive(false);
  ToolModel::setSound(tool, true);
  const Vec3 at = w.position();
  // Leaves the finger's position for a fixed place beside the wound: for a wound at (2, 1) the
  // syringe goes to (2.6, 0.5). isDragging, set above, keeps later drags from pulling it off.
  tool.setPosition({at.x + 0.6f, at.y - 0.5f, 0});
  TweenManager& tweens = engine().tweens();
  tweens.start(w, linearTween(TweenKind::ScaleTo, {0, 0, 0}, AxisXY, 2));
  tweens.start(tool.child(2), inLocalSpace(linearTween(TweenKind::MoveTo, {0, 1.15f, 0}, AxisXY, 2)));
  // All three tweens take 2 seconds, so one callback is enough to mark the end of the injection.
  tweens.start(tool.child(1), withCallback(linearTween(TweenKind::ScaleTo, {0, -0.84f, 0}, AxisY, 2), tool, "onComplete"));
}

void InjectionCleaningScript::onPointerUp() {
  // Letting go during an injection changes nothing; onComplete brings the syringe home.
  if (IsDone) return;
  InjectionPointer->setActive(false);
  returnHome();
  setOwnHint(true);
}

void InjectionCleaningScript::onComplete() {
  GameObject& tool = gameObject();
  ToolModel::setSound(tool, false);
  // With three wounds, counts 0 and 1 go on to the next wound and count 2 ends the chain. IsDone
  // stays set in that case.
  if (count >= Wounds->childCount() - 1) {
    StarParticles->setActive(true);
    tool.setActive(false);
    GameObject& lazer = *Lazer;
    lazer.setActive(true);
    engine().tweens().start(lazer, linearTween(TweenKind::MoveTo, {kLazerX, 0, 0}, AxisX, 0.7f));
    return;
  }
  InjectionPointer->setActive(false);
  TweenManager& tweens = engine().tweens();
  // Duration 0: the parts jump back to their start on the next step.
  tweens.start(tool.child(2), inLocalSpace(linearTween(TweenKind::MoveTo, {0, 0.41f, 0}, AxisXY, 0)));
  tweens.start(tool.child(1), linearTween(TweenKind::ScaleTo, {0, 0, 0}, AxisY, 0));
  returnHome();
  setOwnHint(true);
  // Cleared only now that the syringe is home, which lets the next press pick it up for the wound
  // that `count` names after the step below.
  IsDone = false;
  count += 1;  // the latch stays set until the next pick-up clears it
}

void InjectionCleaningScript::bind(Binder<InjectionCleaningScript>& b) {
  b.field("StarParticles", &InjectionCleaningScript::StarParticles);
  b.field("InjectionPointer", &InjectionCleaningScript::InjectionPointer);
  b.field("Lazer", &InjectionCleaningScript::Lazer);
  b.field("Wounds", &InjectionCleaningScript::Wounds);
  b.field("IsDone", &InjectionCleaningScript::IsDone);
  b.field("isDragging", &InjectionCleaningScript::isDragging);
  b.field("count", &InjectionCleaningScript::count);
  b.field("ScreenPoint", &InjectionCleaningScript::screenPoint);
  b.field("Offset", &InjectionCleaningScript::offset);
  b.method("onComplete", &InjectionCleaningScript::onComplete);
}

SW_REGISTER_COMPONENT(InjectionCleaningScript);

}  // namespace sw
