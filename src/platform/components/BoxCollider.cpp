#include "platform/components/BoxCollider.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace sw {

namespace {

Rect boundsOf(const Vec3& pos, const Quat& q, const Vec3& s, const Vec3& center, const Vec3& size) {
  // The box's half sizes in world units along its own axes, then the rotation's absolute
  // matrix spreads them over the world axes: the bounds of all eight corners at once.
  const Vec3 h{std::fabs(s.x * size.x * 0.5f), std::fabs(s.y * size.y * 0.5f), std::fabs(s.z * size.z * 0.5f)};
  // Unturned (most boxes of a 2D game): the matrix is the identity and the rotation of the
  // centre gives the centre back, so the general form below would compute the same values.
  if (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1) return Rect{pos + scaled(s, center), h};
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  const float m[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                         {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                         {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
  Vec3 e;
  e.x = std::fabs(m[0][0]) * h.x + std::fabs(m[0][1]) * h.y + std::fabs(m[0][2]) * h.z;
  e.y = std::fabs(m[1][0]) * h.x + std::fabs(m[1][1]) * h.y + std::fabs(m[1][2]) * h.z;
  e.z = std::fabs(m[2][0]) * h.x + std::fabs(m[2][1]) * h.y + std::fabs(m[2][2]) * h.z;
  return Rect{pos + q.rotate(scaled(s, center)), e};
}

}  // namespace

Rect BoxCollider::worldBounds() const {
  // One walk up the parent chain for position, rotation and scale (tools test this on every
  // drag event, picking on every collider).
  Vec3 pos, s;
  Quat q;
  gameObject().worldPose(pos, q, s);
  return boundsOf(pos, q, s, center, size);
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
