/*
 * A hit during the drag starts a chain of steps that call each other by name: the delayed
 * RotateBone, then onComplete when the bone's turn ends, then DestroyObject when the working
 * picture has slid out. The gesture lives in BoneOpenerHand, which keeps only the opened flag and
 * its ToolModel and gets the tool's fields as arguments. The later steps are free functions in
 * bone_steps that take the tool as a parameter. The names passed as strings have to match those
 * registered in bind.
 */
#include "tools/DragBopener.h"

#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"

namespace sw {

using namespace tool_steps;

void BoneOpenerHand::pickUp(Component& tool, Vec3& screenPoint, Vec3& offset, const ObjectRef& pointer,
                            const ObjectRef& openerAnim) {
  GameObject& o = tool.gameObject();
  // Done even when opened, because drag keeps following the finger after the hit and needs a fresh
  // offset.
  model_.pickUp(o, screenPoint, offset);
  // Opened, the tool is hidden and has no step left: a pointer now would ask for a hit that
  // must not come (it would turn the bone and bring the drill a second time).
  if (opened_) return;
  // A quick second pick-up can come while the return from the last release is still running, so
  // the tool leaves its tweens before the hand moves it.
  ToolModel::takeFromTweens(o);
  pointer->setPosition(openerAnim->position());
  pointer->setActive(true);
  setOwnHint(tool, false);
  o.setLocalRotation(Quat::fromZDeg(kHeldZ));
  o.setLocalScale({1, 1, 1});
}

void BoneOpenerHand::drag(Component& tool, Vec3 offset, const ObjectRef& pointer, const ObjectRef& openerAnim,
                          bool ready) {
  GameObject& o = tool.gameObject();
  model_.follow(o, offset);
  // opened_ is tested before the overlap, so later drag events over the same place cannot schedule
  // RotateBone again. DragBopener passes true for ready.
  if (opened_ || !ready || !ToolModel::hits(o, pointer)) return;
  opened_ = true;
  pointer->setActive(false);
  openerAnim->setActive(true);
  tool.invoke("RotateBone", kRotateAfter);
  showOwnPicture(o, false);  // last: a tool without its own picture still opens the bone
}

void BoneOpenerHand::release(Component& tool, const ObjectRef& pointer) {
  GameObject& o = tool.gameObject();
  returnTo(o, kHome);
  pointer->setActive(false);
  setOwnHint(tool, true);
  o.setLocalRotation(Quat::fromZDeg(0));
  o.setLocalScale({1, 1, 1});
}

namespace bone_steps {

void playSound(GameObject& object) {
  if (auto* a = object.getComponent<AudioSource>()) a->play();
}

void stopSound(GameObject& object) {
  if (auto* a = object.getComponent<AudioSource>()) a->stop();
}

void bringDrill(Component& tool, GameObject& drill, GameObject& openerAnim) {
  drill.setActive(true);
  // Only the outgoing slide carries the callback, and its target is the tool's object, which
  // therefore has to live until the slide ends.
  slideX(openerAnim, DragBopener::kOutX, DragBopener::kSlideSeconds, &tool.gameObject(), "DestroyObject");
  slideX(drill, 0, DragBopener::kSlideSeconds);
}

void destroyWithAnim(Component& tool, const ObjectRef& openerAnim) {
  if (GameObject* anim = openerAnim.get()) tool.engine().destroy(*anim);
  // The tool goes last, since the engine is reached through it.
  tool.engine().destroy(tool.gameObject());
}

}  // namespace bone_steps

void DragBopener::onPointerDown() { hand_.pickUp(*this, screenPoint, offset, pointer, OpenerAnim); }

void DragBopener::onPointerDrag() { hand_.drag(*this, offset, pointer, OpenerAnim, true); }

void DragBopener::onPointerUp() { hand_.release(*this, pointer); }

void DragBopener::RotateBone() {
  GameObject& bone = *Bone;
  // The callback goes to the tool, not to the bone, because onComplete is a method of this
  // component. Counted from the hit, the turn runs from 1 s to 3 s and the slides from 3 s to 4 s.
  engine().tweens().start(
      bone, withCallback(linearTween(TweenKind::RotateTo, {0, 0, kBoneZ}, AxisZ, kTurnSeconds), gameObject(),
                         "onComplete"));
  bone_steps::playSound(bone);
  turnTo(*OpenerAnim, kAnimZ, kTurnSeconds, Ease::Linear);
}

void DragBopener::onComplete() {
  bone_steps::stopSound(*Bone);
  bone_steps::bringDrill(*this, *drill, *OpenerAnim);
}

void DragBopener::DestroyObject() { bone_steps::destroyWithAnim(*this, OpenerAnim); }

void DragBopener::bind(Binder<DragBopener>& b) {
  b.field("screenPoint", &DragBopener::screenPoint);
  b.field("offset", &DragBopener::offset);
  b.field("pointer", &DragBopener::pointer);
  b.field("Bone", &DragBopener::Bone);
  b.field("drill", &DragBopener::drill);
  b.field("OpenerAnim", &DragBopener::OpenerAnim);
  b.method("RotateBone", &DragBopener::RotateBone);
  b.method("onComplete", &DragBopener::onComplete);
  b.method("DestroyObject", &DragBopener::DestroyObject);
}

SW_REGISTER_COMPONENT(DragBopener);

}  // namespace sw
