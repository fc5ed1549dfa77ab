#pragma once
// Small value types for positions, rotations and colours. Single precision on purpose: the
// game's per-frame steps (an opacity raised by 0.01, a scale nudged by 0.005) assume it.
#include <cmath>

namespace sw {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
  Vec3& operator+=(Vec3 b) { x += b.x; y += b.y; z += b.z; return *this; }
  Vec3& operator-=(Vec3 b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

/// Component-wise product (scales).
constexpr Vec3 scaled(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
/// Component-wise quotient; a zero divisor component gives 0 rather than infinity.
inline Vec3 unscaled(Vec3 a, Vec3 b) {
  return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

/// Unit quaternion. Rotations are stored like this so that a tween of the z angle and the
/// world/local conversions compose the way the scene editor's did.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat fromEulerDeg(Vec3 deg);
  static Quat fromZDeg(float deg) { return fromEulerDeg({0, 0, deg}); }
  /// Euler angles in degrees, each in [0, 360), applied z, then x, then y.
  Vec3 eulerDeg() const;
  /// The z angle in degrees in [0, 360).
  float zDeg() const { return eulerDeg().z; }
  Quat inverse() const { return {-x, -y, -z, w}; }
  Vec3 rotate(Vec3 v) const;

  friend Quat operator*(const Quat& a, const Quat& b);
  friend bool operator==(const Quat&, const Quat&) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Rect {
  Vec3 center;
  Vec3 extents;  // half sizes
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
};

}  // namespace sw
