#include "platform/core/Math.h"

namespace sw {

Quat Quat::fromEulerDeg(Vec3 deg) {
  // Applied in the order z, x, y (the editor's convention): q = qy * qx * qz.
  const float hx = deg.x * kDegToRad * 0.5f, hy = deg.y * kDegToRad * 0.5f, hz = deg.z * kDegToRad * 0.5f;
  const Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
  const Quat qy{0, std::sin(hy), 0, std::cos(hy)};
  const Quat qz{0, 0, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

static float wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f) d = 0;  // keep 360 - epsilon from printing as 360
  return d;
}

Vec3 Quat::eulerDeg() const {
  // Inverse of fromEulerDeg (z, x, y order).
  const float sinx = 2.0f * (w * x - y * z);
  float ex;
  float ey;
  float ez;
  if (std::fabs(sinx) >= 0.99999f) {
    ex = std::copysign(kPi / 2, sinx);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  } else {
    ex = std::asin(sinx);
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  return {wrap360(ex * kRadToDeg), wrap360(ey * kRadToDeg), wrap360(ez * kRadToDeg)};
}

Vec3 Quat::rotate(Vec3 v) const {
  // v' = q v q*, expanded.
  const float tx = 2.0f * (y * v.z - z * v.y);
  const float ty = 2.0f * (z * v.x - x * v.z);
  const float tz = 2.0f * (x * v.y - y * v.x);
  return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz), v.z + w * tz + (x * ty - y * tx)};
}

Quat operator*(const Quat& a, const Quat& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

}  // namespace sw
