#include "platform/components/BoxCollider.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace sw {

Rect BoxCollider::worldBounds() const {
  const GameObject& o = gameObject();
  const Vec3 h = size * 0.5f;
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                      center.z + ((i & 4) ? h.z : -h.z)};
    const Vec3 w = o.localToWorld(corner);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  return Rect{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool BoxCollider::overlaps(const BoxCollider& a, const BoxCollider& b) {
  const Rect ra = a.worldBounds(), rb = b.worldBounds();
  const Vec3 amin = ra.min(), amax = ra.max(), bmin = rb.min(), bmax = rb.max();
  return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
         bmin.z <= amax.z;
}

bool BoxCollider::containsXY(Vec3 p) const {
  const Rect r = worldBounds();
  const Vec3 lo = r.min(), hi = r.max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

void BoxCollider::bind(Binder<BoxCollider>& b) {
  b.field("center", &BoxCollider::center);
  b.field("size", &BoxCollider::size);
}

SW_REGISTER_COMPONENT(BoxCollider);

}  // namespace sw
