#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/UIElement.h"

namespace sw {

void Canvas::layoutNow() {
  const Services& s = engine().services();
  const float sw = static_cast<float>(s.screenWidth > 0 ? s.screenWidth : 1);
  const float sh = static_cast<float>(s.screenHeight > 0 ? s.screenHeight : 1);
  const float rw = referenceResolution.x > 0 ? referenceResolution.x : sw;
  const float rh = referenceResolution.y > 0 ? referenceResolution.y : sh;
  const float m = std::fmin(1.0f, std::fmax(0.0f, matchWidthOrHeight));
  // Matching in log space keeps a screen twice as wide and half as high at scale 1.
  scaleFactor_ = std::exp2((1 - m) * std::log2(sw / rw) + m * std::log2(sh / rh));
  size_ = {sw / scaleFactor_, sh / scaleFactor_};

  Vec3 centre{0, 0, 0};
  float viewHeight = 10;
  if (Camera* cam = Camera::main(engine())) {
    centre = cam->gameObject().position();
    viewHeight = 2 * cam->halfHeight();
  }
  const float k = viewHeight / size_.y;  // world units per canvas unit
  GameObject& o = gameObject();
  o.setRotation(Quat{});
  o.setPosition({centre.x, centre.y, centre.z + planeDistance});
  o.setLocalScale({k, k, 1});
  layoutChildren(o, size_);
}

void Canvas::layoutChildren(GameObject& parent, Vec2 parentSize) {
  for (int i = 0; i < parent.childCount(); ++i) {
    GameObject& child = parent.child(i);
    if (child.getComponent<Canvas>()) continue;  // a canvas of its own lays itself out
    Vec2 size = parentSize;
    if (auto* e = child.getComponent<UIElement>()) size = e->layout(parentSize);
    layoutChildren(child, size);
  }
}

void Canvas::bind(Binder<Canvas>& b) {
  b.field("referenceResolution", &Canvas::referenceResolution);
  b.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  b.field("planeDistance", &Canvas::planeDistance);
  b.field("sortingOrder", &Canvas::sortingOrder);
}

SW_REGISTER_COMPONENT(Canvas);

}  // namespace sw
