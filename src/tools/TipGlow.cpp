/*
 * Each frame update() finds out whether the pointer is pressing the tool, takes the tip's point
 * and measures it against the boxes of the targets. settle() then enlarges a target or sets it
 * back, with its first scale kept in grown_ so that the change can be undone exactly. With a Light
 * set, no target changes size and the light goes to the nearest one in reach. onDisable() undoes
 * what is still showing, because no later update() would.
 */
#include "tools/TipGlow.h"

#include <algorithm>
#include <cmath>

#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/PointerInput.h"

namespace sw {

namespace {

// From a point to the nearest point of a box collider's world bounds, on x and y.
float distanceTo(Vec3 p, const BoxCollider& box) {
  // Each axis takes the gap on whichever side the point lies, or 0 within the box's span. With
  // centre 2, half-width 0.5 and p.x = 0 the gaps are 1.5 and -2.5, so dx is 1.5; a point inside
  // the box gives distance 0.
  const Rect r = box.worldBounds();
  const float dx = std::max({r.center.x - r.extents.x - p.x, 0.f, p.x - (r.center.x + r.extents.x)});
  const float dy = std::max({r.center.y - r.extents.y - p.y, 0.f, p.y - (r.center.y + r.extents.y)});
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

bool TipGlow::held() const {
  const PointerInput& input = engine().input();
  if (!input.isDown()) return false;
  ObjectRef tool = Tool;
  if (tool.id().isNull()) tool = gameObject().parent();
  if (tool.id().isNull()) tool = gameObject().ref();
  return input.pressedObject() == tool;
}

Vec3 TipGlow::tip() const {
  if (const auto* box = getComponent<BoxCollider>()) {
    const Vec3 c = box->worldBounds().center;
    // The depth comes from the glow object, not from the box, so the ring does not jump in z when
    // the collider's centre is offset.
    return {c.x, c.y, gameObject().position().z};
  }
  return gameObject().position();
}

void TipGlow::settle(GameObject& target, bool near) {
  if (Light.get()) return;  // lit, not grown: the light follows in update
  // Being listed in grown_ is what marks a target as enlarged. Without this check the factor would
  // apply again every frame: 1, 1.15, 1.3225 and so on.
  auto it = std::find_if(grown_.begin(), grown_.end(), [&](const Answer& a) { return a.target == target.ref(); });
  const bool grown = it != grown_.end();
  if (near && !grown) {
    const Vec3 s = target.localScale();
    grown_.push_back({target.ref(), s});
    target.setLocalScale({s.x * grow, s.y * grow, s.z});
  } else if (!near && grown) {
    // The stored scale is put back instead of dividing by grow, so rounding or a changed grow
    // leaves no trace.
    target.setLocalScale(it->scale);
    grown_.erase(it);
  }
}

void TipGlow::update() {
  const bool holding = held();
  const Vec3 at = tip();
  if (GameObject* ring = Ring.get()) {
    if (ring->activeSelf() != holding) ring->setActive(holding);
    if (holding) ring->setPosition(at);
  }
  GameObject* nearest = nullptr;
  float nearestDistance = 0;
  auto consider = [&](GameObject& target) {
    const auto* box = target.getComponent<BoxCollider>();
    if (!box) return;
    const float d = distanceTo(at, *box);
    // Holding is part of the test, so letting go makes every target far and settle() shrinks it in
    // that same frame.
    const bool near = holding && target.activeInHierarchy() && box->enabled() && d <= nearRadius;
    // The strict comparison keeps the earlier target in the list when two are equally near, as
    // when the tip is inside both boxes.
    if (near && (!nearest || d < nearestDistance)) {
      nearest = &target;
      nearestDistance = d;
    }
    settle(target, near);
  };
  for (const ObjectRef& ref : Targets) {
    GameObject* t = ref.get();
    if (!t) continue;  // gone with its part of the treatment
    if (t->getComponent<BoxCollider>()) {
      consider(*t);
    } else {
      for (int k = 0; k < t->childCount(); ++k) consider(t->child(k));
    }
  }
  if (GameObject* light = Light.get()) {
    if (light->activeSelf() != (nearest != nullptr)) light->setActive(nearest != nullptr);
    if (nearest) {
      const Vec3 c = nearest->getComponent<BoxCollider>()->worldBounds().center;
      light->setPosition({c.x, c.y, light->position().z});
    }
  }
  // A grown target that was destroyed or is no longer listed has nothing to go back to.
  std::erase_if(grown_, [](const Answer& a) { return !a.target.get(); });
}

void TipGlow::onDisable() {
  for (const Answer& a : grown_)
    if (GameObject* t = a.target.get()) t->setLocalScale(a.scale);
  // Emptied so that a glow enabled again records the scales afresh.
  grown_.clear();
  if (GameObject* ring = Ring.get()) ring->setActive(false);
  if (GameObject* light = Light.get()) light->setActive(false);
}

void TipGlow::bind(Binder<TipGlow>& b) {
  b.field("Tool", &TipGlow::Tool);
  b.field("Ring", &TipGlow::Ring);
  b.field("Light", &TipGlow::Light);
  b.field("Targets", &TipGlow::Targets);
  b.field("nearRadius", &TipGlow::nearRadius);
  b.field("grow", &TipGlow::grow);
}

SW_REGISTER_COMPONENT(TipGlow);

}  // namespace sw
