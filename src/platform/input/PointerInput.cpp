#include "platform/input/PointerInput.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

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

namespace {
constexpr size_t kFewHits = 8;
}  // namespace

GameObject* PointerInput::pick(Vec2 screen) const {
  Camera* cam = Camera::main(engine_);
  if (!cam) return nullptr;
  const Vec3 world = cam->screenToWorld({screen.x, screen.y, 0});
  const float camZ = cam->gameObject().position().z;
  // Only the colliders are looked at, not every object; the few under the pointer are then
  // put in the scene's walk order, which settles ties as the walk always did.
  static const ClassInfo* const cls = Registry::instance().find(typeid(BoxCollider));
  hits_.clear();
  for (Component* c : engine_.instancesOf(*cls)) {
    auto* box = static_cast<BoxCollider*>(c);
    if (box->destroyed() || !box->enabled() || !box->gameObject().activeInHierarchy()) continue;
    if (box->containsXY(world)) hits_.push_back(box);
  }
  // The list is in creation order and the sorts are stable, so an object's colliders keep
  // their list order: the first one that holds the point speaks for its object.
  if (hits_.size() > kFewHits) {
    // Many at once (stacked full-screen boxes): one walk ranks them all.
    std::vector<std::pair<const GameObject*, size_t>> rank;
    for (const BoxCollider* box : hits_) rank.emplace_back(&box->gameObject(), 0);
    std::sort(rank.begin(), rank.end());
    rank.erase(std::unique(rank.begin(), rank.end()), rank.end());
    auto rankOf = [&rank](const GameObject* o) {
      return std::lower_bound(rank.begin(), rank.end(), std::make_pair(o, size_t{0}));
    };
    size_t next = 0;
    engine_.forEachObject([&](GameObject& o) {
      if (auto it = rankOf(&o); it != rank.end() && it->first == &o) it->second = next++;
      return true;
    });
    std::stable_sort(hits_.begin(), hits_.end(), [&](const BoxCollider* a, const BoxCollider* b) {
      return rankOf(&a->gameObject())->second < rankOf(&b->gameObject())->second;
    });
  } else if (hits_.size() > 1) {
    std::stable_sort(hits_.begin(), hits_.end(), [this](const BoxCollider* a, const BoxCollider* b) {
      const GameObject &oa = a->gameObject(), &ob = b->gameObject();
      return &oa != &ob && engine_.walksBefore(oa, ob);
    });
  }
  GameObject* best = nullptr;
  float bestDepth = 0;
  int bestOrder = 0;
  const GameObject* previous = nullptr;
  for (const BoxCollider* box : hits_) {
    GameObject& o = box->gameObject();
    if (&o == previous) continue;
    previous = &o;
    const float depth = box->worldBounds().center.z - camZ;
    const auto* sprite = o.getComponent<SpriteRenderer>();
    const int order = sprite ? sprite->sortingOrder : 0;
    const bool sameDepth = best && std::fabs(depth - bestDepth) < 1e-4f;
    // Later objects in the walk are drawn later, so at equal depth and order they win.
    if (!best || (!sameDepth && depth < bestDepth) || (sameDepth && order >= bestOrder)) {
      best = &o;
      bestDepth = depth;
      bestOrder = order;
    }
  }
  hits_.clear();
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
