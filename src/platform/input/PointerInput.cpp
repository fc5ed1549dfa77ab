/*
 * Queues raw pointer events and turns them into press, drag and release calls on the components of
 * one picked object. Moves at the head of the queue are folded into position_, then dispatch
 * consumes at most one press or release, so a quick click still spans two steps. A press picks its
 * target once and remembers it in pressed_; drags and the release go to that object wherever the
 * pointer is by then. Both are skipped if it is gone, inactive or without an enabled collider.
 */
#include "platform/input/PointerInput.h"

#include <algorithm>
#include <cmath>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"

namespace sw {

void PointerInput::pointerDown(Vec2 screen) { events_.push_back({Kind::Down, screen}); }

void PointerInput::pointerMove(Vec2 screen) {
  // With nothing queued the move applies at once; behind a queued press or release it waits
  // its turn, so that it cannot shift where that press lands.
  if (events_.empty()) position_ = screen;
  else events_.push_back({Kind::Move, screen});
}

// A release carries no position of its own, so it takes the last queued one: press at A, move to
// B, release gives a release at B.
void PointerInput::pointerUp() { events_.push_back({Kind::Up, events_.empty() ? position_ : events_.back().at}); }

GameObject* PointerInput::pick(Vec2 screen) const {
  Camera* cam = Camera::main(engine_);
  if (!cam) return nullptr;
  const Vec3 world = cam->screenToWorld({screen.x, screen.y, 0});
  const float camZ = cam->gameObject().position().z;
  GameObject* best = nullptr;
  float bestDepth = 0;
  int bestOrder = 0;
  engine_.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    for (Component* c : o.components()) {
      auto* box = dynamic_cast<BoxCollider*>(c);
      if (!box || !box->enabled() || !box->containsXY(world)) continue;
      const float depth = box->worldBounds().center.z - camZ;
      const auto* sprite = o.getComponent<SpriteRenderer>();
      const int order = sprite ? sprite->sortingOrder : 0;
      // Depths closer than 0.0001 count as equal, so rounding cannot override the sorting order:
      // 5.00001 with order 2 beats 5 with order 1.
      const bool sameDepth = best && std::fabs(depth - bestDepth) < 1e-4f;
      // Later objects in the walk are drawn later, so at equal depth and order they win.
      if (!best || (!sameDepth && depth < bestDepth) || (sameDepth && order >= bestOrder)) {
        best = &o;
        bestDepth = depth;
        bestOrder = order;
      }
      // One matching collider is enough to enter the object; its others are not looked at.
      break;
    }
    return true;
  });
  return best;
}

void PointerInput::deliver(GameObject& o, int which) {
  const ComponentSnapshot comps(o.components());  // a handler may add or remove components
  const SlotId id = o.id();
  for (Component* c : comps) {
    // Checked before every component, since the handler before it may have destroyed or
    // deactivated the object.
    if (!engine_.object(id) || !o.activeInHierarchy()) return;
    if (!engine_.component(c->id()) || !c->isActiveAndEnabled()) continue;
    switch (which) {
      case 0: engine_.guarded(c, "OnMouseDown", [&] { c->onPointerDown(); }); break;
      case 1: engine_.guarded(c, "OnMouseDrag", [&] { c->onPointerDrag(); }); break;
      default: engine_.guarded(c, "OnMouseUp", [&] { c->onPointerUp(); }); break;
    }
  }
}

static bool colliderEnabled(const GameObject& o) {
  const auto* box = o.getComponent<BoxCollider>();
  return box && box->enabled();
}

void PointerInput::dispatch() {
  backThisStep_ = pendingBack_;
  pendingBack_ = false;

  while (!events_.empty() && events_.front().kind == Kind::Move) {
    position_ = events_.front().at;
    events_.pop_front();
  }
  if (!events_.empty()) {
    const Event e = events_.front();
    events_.pop_front();
    position_ = e.at;
    if (e.kind == Kind::Down && !down_) {
      down_ = true;
      dragging_ = false;
      GameObject* hit = pick(e.at);
      pressed_ = hit ? hit->ref() : ObjectRef();
      if (hit) deliver(*hit, 0);
      dragging_ = true;
      return;
    }
    if (e.kind == Kind::Up && down_) {
      down_ = false;
      dragging_ = false;
      const ObjectRef target = pressed_;
      // Cleared before delivery, so a release handler already sees isDown() false and
      // pressedObject() null.
      pressed_ = {};
      if (GameObject* o = target.get(); o && o->activeInHierarchy() && colliderEnabled(*o)) deliver(*o, 2);
      return;
    }
  }
  if (down_ && dragging_) {
    if (GameObject* o = pressed_.get(); o && o->activeInHierarchy() && colliderEnabled(*o)) deliver(*o, 1);
  }
}

// down_ stays set, so the pending release is still consumed but reaches no object.
void PointerInput::forget(SlotId object) {
  if (pressed_.id() == object) pressed_ = {};
}

}  // namespace sw
