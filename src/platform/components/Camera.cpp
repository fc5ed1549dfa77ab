/*
 * Picks the scene's main camera and turns its position, size and zoom into view measurements,
 * world edges and conversions between pixels and world units. No measurement is cached: each call
 * reads the screen size, portrait flag or safe area it needs from the engine's services, so a
 * resized screen counts at once. The stage and screen edges leave zoom out, while halfHeight,
 * halfWidth and the point conversions apply it.
 */
#include "platform/components/Camera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace sw {

Camera* Camera::main(Engine& engine) {
  // Scenes hold one or two cameras: their list, not a walk over every object.
  static const ClassInfo* const cls = Registry::instance().find(typeid(Camera));
  Camera* found = nullptr;
  for (Component* c : engine.instancesOf(*cls)) {
    auto* cam = static_cast<Camera*>(c);
    // The engine's list still holds cameras destroyed in this step, so they are skipped here.
    if (cam->destroyed() || !cam->isMain || !cam->enabled() || !cam->gameObject().activeInHierarchy()) continue;
    // The first one in the scene's walk order, as a walk would have found it.
    if (!found || engine.walksBefore(cam->gameObject(), found->gameObject())) found = cam;
  }
  return found;
}

float Camera::taller() const {
  const Services& sv = engine().services();
  if (sv.portrait || sv.screenWidth <= 0 || sv.screenHeight <= 0) return 1;
  // In whole numbers, so that a 16:9 screen gives exactly 1 and the stage's own numbers.
  const long long w = sv.screenWidth, h = sv.screenHeight;
  // A 1024x768 tablet compares 9216 with 12288 and gets 12288 / 9216, about 1.33; 1920x1080
  // compares 17280 with 17280 and stays at 1.
  if (w * 9 >= h * 16 || w < h) return 1;
  return static_cast<float>(h * 16) / static_cast<float>(w * 9);
}

float Camera::halfWidth() const {
  const Services& sv = engine().services();
  const float w = static_cast<float>(std::max(sv.screenWidth, 1)), h = static_cast<float>(std::max(sv.screenHeight, 1));
  return halfHeight() * w / h;
}

float Camera::stageHalfWidth() const {
  return engine().services().portrait ? orthographicSize * 9 / 16 : orthographicSize * 16 / 9;
}

Camera::Edges Camera::stageEdges() const {
  const Vec3 c = gameObject().position();
  const float hw = stageHalfWidth(), hh = stageHalfHeight();
  return {c.x - hw, c.x + hw, c.y - hh, c.y + hh};
}

Camera::Edges Camera::screenEdges(bool safe) const {
  const Services& sv = engine().services();
  const Vec3 c = gameObject().position();
  const float hh = stageHalfHeight() * taller();
  const float hw = hh * static_cast<float>(std::max(sv.screenWidth, 1)) / static_cast<float>(std::max(sv.screenHeight, 1));
  Edges e{c.x - hw, c.x + hw, c.y - hh, c.y + hh};
  if (safe) {
    const Services::Insets& in = sv.safeArea;
    // At size 5 on 1920x1080 a pixel is 10 / 1080 units, so a 108 pixel inset moves its edge in by
    // 1 unit; negative insets count as 0.
    const float unit = 2 * hh / static_cast<float>(std::max(sv.screenHeight, 1));  // world units a pixel
    e.left += static_cast<float>(std::max(in.left, 0)) * unit;
    e.right -= static_cast<float>(std::max(in.right, 0)) * unit;
    e.bottom += static_cast<float>(std::max(in.bottom, 0)) * unit;
    e.top -= static_cast<float>(std::max(in.top, 0)) * unit;
  }
  return e;
}

float Camera::offStageX(Engine& engine, float x) {
  const Camera* cam = main(engine);
  if (!cam) return x;
  const Edges stage = cam->stageEdges(), screen = cam->screenEdges(false);
  // At size 5 on 2400x1080, with the camera at 0, the stage ends at 8.89 and the screen at 11.11,
  // so an x of 10 becomes 12.22.
  if (x < stage.left) return x + (screen.left - stage.left);
  if (x > stage.right) return x + (screen.right - stage.right);
  return x;
}

Vec3 Camera::screenToWorld(Vec3 s) const {
  const Services& sv = engine().services();
  const float w = static_cast<float>(sv.screenWidth), h = static_cast<float>(sv.screenHeight);
  const float unitsPerPixel = 2 * halfHeight() / h;
  const Vec3 cam = gameObject().position();
  // z is a distance from the camera: with the camera at z -10, a point with z 10 lands at world z
  // 0. worldToScreen does the reverse.
  return {cam.x + (s.x - w / 2) * unitsPerPixel, cam.y + (s.y - h / 2) * unitsPerPixel, cam.z + s.z};
}

Vec3 Camera::worldToScreen(Vec3 p) const {
  const Services& sv = engine().services();
  const float w = static_cast<float>(sv.screenWidth), h = static_cast<float>(sv.screenHeight);
  const float pixelsPerUnit = h / (2 * halfHeight());
  const Vec3 cam = gameObject().position();
  return {w / 2 + (p.x - cam.x) * pixelsPerUnit, h / 2 + (p.y - cam.y) * pixelsPerUnit, p.z - cam.z};
}

void Camera::bind(Binder<Camera>& b) {
  b.field("orthographicSize", &Camera::orthographicSize);
  b.field("zoomFactor", &Camera::zoomFactor);
  b.field("background", &Camera::background);
  b.field("isMain", &Camera::isMain);
}

SW_REGISTER_COMPONENT(Camera);

}  // namespace sw
