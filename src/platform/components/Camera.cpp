#include "platform/components/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace sw {

Camera* Camera::main(Engine& engine) {
  // Scenes hold one or two cameras: their list, not a walk over every object.
  static const ClassInfo* const cls = Registry::instance().find(typeid(Camera));
  Camera* found = nullptr;
  for (Component* c : engine.instancesOf(*cls)) {
    auto* cam = static_cast<Camera*>(c);
    if (cam->destroyed() || !cam->isMain || !cam->enabled() || !cam->gameObject().activeInHierarchy()) continue;
    // The first one in the scene's walk order, as a walk would have found it.
    if (!found || engine.walksBefore(cam->gameObject(), found->gameObject())) found = cam;
  }
  return found;
}

Vec3 Camera::screenToWorld(Vec3 s) const {
  const Services& sv = engine().services();
  const float w = static_cast<float>(sv.screenWidth), h = static_cast<float>(sv.screenHeight);
  const float unitsPerPixel = 2 * halfHeight() / h;
  const Vec3 cam = gameObject().position();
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
