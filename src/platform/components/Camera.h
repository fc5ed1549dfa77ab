#pragma once
// The orthographic camera. It looks along +z from its position; `orthographicSize` is half
// the visible height in world units at zoom factor 1. Screen points are in pixels with the
// origin at the bottom left, as the game code expects.
//
// Scenes are laid out on a 16:9 stage: `orthographicSize` high and 16/9 of that wide. A wider
// screen shows more to the sides; a landscape screen narrower than 16:9 (a 4:3 tablet) shows
// more above and below instead of cutting the stage's sides, so the whole stage is always in
// view. (A scene laid out for portrait, on a portrait screen, has a 9:16 stage.)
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
  /// Half the visible height and width in world units, zoom applied.
  float halfHeight() const { return stageHalfHeight() * taller() / zoom(); }
  float halfWidth() const;
  /// Half the stage's height and width at zoom 1: what a scene is laid out in.
  float stageHalfHeight() const { return orthographicSize; }
  float stageHalfWidth() const;

  /// World x and y of a rectangle's edges.
  struct Edges {
    float left, right, bottom, top;
  };
  /// The stage's edges around the camera, at zoom 1.
  Edges stageEdges() const;
  /// The screen's edges around the camera at zoom 1; with `safe`, those of its safe area.
  Edges screenEdges(bool safe) const;
  /// A stage x beyond the stage's left or right edge (a place off screen on a 16:9 screen),
  /// moved out as far beyond the screen's edge; an x on the stage is returned as it is.
  static float offStageX(Engine& engine, float x);
  Vec3 screenToWorld(Vec3 screen) const;
  Vec3 worldToScreen(Vec3 world) const;

  static void bind(Binder<Camera>& b);

 private:
  float zoom() const { return zoomFactor > 0 ? zoomFactor : 1; }
  /// How much taller than the stage the view is: above 1 only on a landscape screen (wider
  /// than tall) narrower than the stage.
  float taller() const;
};

}  // namespace sw
