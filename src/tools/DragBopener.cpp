/*
 * Turns the bone and the working picture together, then lets the end of the bone's turn stop the
 * sound and bring in the drill.
 */
#include "tools/DragBopener.h"

#include "platform/core/Engine.h"

namespace sw {

void DragBopener::RotateBone() {
  GameObject& bone = *Bone;
  // The callback hangs on the bone's tween but is sent to the tool, which must therefore stay
  // alive, though hidden, until then.
  engine().tweens().start(
      bone, withCallback(linearTween(TweenKind::RotateTo, {0, 0, kBoneZ}, AxisZ, kTurnSeconds), gameObject(),
                         "onComplete"));
  playSound(bone);
  turnTo(*OpenerAnim, kAnimZ, kTurnSeconds, Ease::Linear);
}

void DragBopener::onComplete() {
  stopSound(*Bone);
  bringDrill();
}

void DragBopener::bind(Binder<DragBopener>& b) {
  b.field("screenPoint", &DragBopener::screenPoint);
  b.field("offset", &DragBopener::offset);
  b.field("pointer", &DragBopener::pointer);
  b.field("Bone", &DragBopener::Bone);
  b.field("drill", &DragBopener::drill);
  b.field("OpenerAnim", &DragBopener::OpenerAnim);
  // The shared opener schedules this step by name, so the string must stay as it is.
  b.method("RotateBone", &DragBopener::RotateBone);
  b.method("onComplete", &DragBopener::onComplete);
  b.method("DestroyObject", &DragBopener::DestroyObject);
}

SW_REGISTER_COMPONENT(DragBopener);

}  // namespace sw
