#pragma once
// The orthographic camera. It looks along +z from its position; `orthographicSize` is half
// the visible height in world units at zoom factor 1. Screen points are in pixels with the
// origin at the bottom left, as the game code expects.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;

class Camera : public Component {
 public:
  float orthographicSize = 5;
  float zoomFactor = 1;  // the 2D toolkit's zoom: 2 shows half the height
  Color background{0.93f, 0.97f, 0.98f, 1};
  bool isMain = true;

  /// The first active main camera, or nullptr.
  static Camera* main(Engine& engine);
  /// Half the visible height in world units, zoom applied.
  float halfHeight() const { return orthographicSize / (zoomFactor > 0 ? zoomFactor : 1); }
  Vec3 screenToWorld(Vec3 screen) const;
  Vec3 worldToScreen(Vec3 world) const;

  static void bind(Binder<Camera>& b);
};

}  // namespace sw
