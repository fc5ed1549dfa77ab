#pragma once
// A box that receives pointer events and takes part in the tools' overlap test. Its enabled
// flag is the component's own.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;

class BoxCollider : public Component {
 public:
  Vec3 center;
  Vec3 size{1, 1, 1};

  /// World-space axis-aligned bounds of the box through the object's transform.
  Rect worldBounds() const;
  /// True when the two boxes' world bounds intersect on x, y and z; touching counts.
  static bool overlaps(const BoxCollider& a, const BoxCollider& b);
  /// True when the world point lies inside the bounds on x and y (edges included).
  bool containsXY(Vec3 world) const;

  static void bind(Binder<BoxCollider>& b);
};

}  // namespace sw
