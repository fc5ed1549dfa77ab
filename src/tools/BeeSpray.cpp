/*
 * Lets the child drag a spray onto bees one at a time, each hit running through a fixed pause
 * before the next. A hit in the drag step locks input through IsDone, remembers the bee and starts
 * a timer; OnComplete then drops that bee and either readies the spray again or, after the last
 * bee, brings in the next tools. Bee carries the target from the hit to the timer.
 */
#include "tools/BeeSpray.h"

#include <algorithm>

#include "platform/components/AnimationPlayer.h"
#include "platform/core/Engine.h"

namespace sw {

bool BeeSpray::sceneFacts() {
  return hasChildren("Bees", Bees, kBees);
}

bool BeeSpray::sprayed(const GameObject& bee) const {
  const ObjectRef ref = bee.ref();
  return std::find(sprayed_.begin(), sprayed_.end(), ref) != sprayed_.end();
}

void BeeSpray::start() {
  slideX(gameObject(), kHome.x, kSlideSeconds);
  sceneReady();
}

void BeeSpray::onPointerDown() {
  if (IsDone) return;
  GameObject& spray = gameObject();
  ToolModel::takeFromTweens(spray);
  isDragging = false;
  spray.child(0).setActive(true);
  spray.setLocalScale({1, 1, 1});
  spray.setLocalRotation(Quat::fromZDeg(kHeldTurn));
  grab();
  setOwnHint(false);
}

void BeeSpray::onPointerDrag() {
  if (isDragging) return;
  GameObject& spray = gameObject();
  follow();
  if (!sceneReady()) return;
  // The loop ends at the first hit, so of two bees under the spray only the one with the lower
  // child index is taken. Bees hit earlier are skipped.
  for (int i = 0; i < Bees->childCount() && !IsDone; ++i) {
    GameObject& bee = Bees->child(i);
    if (sprayed(bee) || !ToolModel::overlaps(spray, bee)) continue;
    IsDone = true;
    // Despite its name, true here makes the drag step ignore the finger. Only a new press clears
    // it, so a finger held down through the pause has to lift and press again.
    isDragging = true;
    acted();
    spray.setPosition(kSprayingAt);
    spray.child(0).setActive(true);
    if (auto* wings = bee.getComponent<AnimationPlayer>()) wings->setEnabled(false);
    Bee = bee.ref();
    sprayed_.push_back(Bee);
    invoke("OnComplete", kStunSeconds);
  }
}

void BeeSpray::rest() {
  GameObject& spray = gameObject();
  spray.child(0).setActive(false);
  spray.setLocalScale({kRestScale, kRestScale, kRestScale});
  spray.setLocalRotation(Quat::fromZDeg(0));
  ToolModel::returnHome(spray, kHome);
}

void BeeSpray::onPointerUp() {
  if (IsDone) return;
  // Read before rest() sends the spray home, or the drop point would be lost.
  const Vec3 droppedAt = gameObject().position();
  rest();
  if (!hasActed()) {
    // Put down where no bee was: it drifts back from there rather than jumping.
    gameObject().setPosition(droppedAt);
    missed(gameObject(), kHome);
  }
  setOwnHint(true);
}

void BeeSpray::OnComplete() {
  GameObject& spray = gameObject();
  engine().tweens().start(*Bee, linearTween(TweenKind::MoveTo, {0, kFallenY, 0}, AxisY, kFallSeconds));
  // count holds the bees finished before this one, as it is raised only at the end. Counted from
  // 0, three bees would make the third call see 2, which is above 3 - 2. IsDone stays true on this
  // path, so presses and releases remain ignored.
  if (count > kBees - 2) {
    spray.setActive(false);
    StarParticles->setActive(true);
    picker->setActive(true);
    slideX(*picker, kPickerX, kSlideSeconds);
    DetolBottel->setActive(true);
    slideX(*DetolBottel, kBottleX, kBottleSeconds);
    Cotton->setActive(true);
    slideX(*Cotton, kCottonX, kBottleSeconds);
    return;
  }
  rest();
  setOwnHint(true);
  // Input opens again only after the spray is back in its resting state.
  IsDone = false;
  ++count;
}

void BeeSpray::bind(Binder<BeeSpray>& b) {
  b.field("StarParticles", &BeeSpray::StarParticles);
  b.field("Cotton", &BeeSpray::Cotton);
  b.field("picker", &BeeSpray::picker);
  b.field("DetolBottel", &BeeSpray::DetolBottel);
  b.field("Bees", &BeeSpray::Bees);
  b.field("ScreenPoint", &BeeSpray::screenPoint);
  b.field("Offset", &BeeSpray::offset);
  b.field("Bee", &BeeSpray::Bee);
  b.field("count", &BeeSpray::count);
  b.field("IsDone", &BeeSpray::IsDone);
  b.field("isDragging", &BeeSpray::isDragging);
  b.method("OnComplete", &BeeSpray::OnComplete);
}

SW_REGISTER_COMPONENT(BeeSpray);

}  // namespace sw
