#include "tools/BoneOpener.h"

#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"

namespace sw {

void BoneOpener::onPointerDown() {
  GameObject& o = gameObject();
  grab();
  // Opened, the tool is hidden and has no step left: a pointer now would ask for a hit that
  // must not come (it would turn the bone and bring the drill a second time).
  if (opened_) return;
  ToolModel::takeFromTweens(o);
  pointer->setPosition(OpenerAnim->position());
  pointer->setActive(true);
  setOwnHint(false);
  o.setLocalRotation(Quat::fromZDeg(kHeldZ));
  o.setLocalScale({1, 1, 1});
}

void BoneOpener::onPointerDrag() {
  GameObject& o = gameObject();
  const bool ready = sceneReady();
  follow();
  if (opened_ || !ready || !ToolModel::hits(o, pointer)) return;
  opened_ = true;
  acted();
  pointer->setActive(false);
  OpenerAnim->setActive(true);
  invoke("RotateBone", kRotateAfter);
  showOwnPicture(o, false);  // last: a tool without its own picture still opens the bone
}

void BoneOpener::onPointerUp() {
  GameObject& o = gameObject();
  dropHome(kHome);
  pointer->setActive(false);
  if (opened_) {
    // Its work is in the bone now: hidden at home it must neither be hinted nor taken again.
    if (auto* box = o.getComponent<BoxCollider>()) box->setEnabled(false);
  } else {
    setOwnHint(true);
  }
  o.setLocalRotation(Quat::fromZDeg(0));
  o.setLocalScale({1, 1, 1});
}

void BoneOpener::playSound(GameObject& object) {
  if (auto* a = object.getComponent<AudioSource>()) a->play();
}

void BoneOpener::stopSound(GameObject& object) {
  if (auto* a = object.getComponent<AudioSource>()) a->stop();
}

void BoneOpener::bringDrill() {
  GameObject& next = *drill;
  GameObject& anim = *OpenerAnim;
  next.setActive(true);
  slideX(anim, kOutX, kSlideSeconds, &gameObject(), "DestroyObject");
  slideX(next, 0, kSlideSeconds);
}

void BoneOpener::DestroyObject() {
  if (GameObject* anim = OpenerAnim.get()) engine().destroy(*anim);
  engine().destroy(gameObject());
}

}  // namespace sw
