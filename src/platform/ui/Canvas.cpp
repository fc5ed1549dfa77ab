#include "platform/ui/Canvas.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIElement.h"

namespace sw {

namespace {

// Bit for bit, so that a layout is skipped only when it would write exactly what is there
// (a -0 for a 0 included).
bool same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool same(Vec2 a, Vec2 b) { return same(a.x, b.x) && same(a.y, b.y); }
bool same(Vec3 a, Vec3 b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }

}  // namespace

void Canvas::place() {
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
}

void Canvas::layoutNow() {
  place();
  // The structure as the walk starts: a change made by a step the walk itself runs (a hit
  // box switched on) shows as a change at the next step.
  placedStructure_ = engine().structureVersion();
  placedSize_ = size_;
  placed_.clear();
  layoutChildren(gameObject(), size_);
  placedValid_ = true;
}

void Canvas::onGUI() {
  if (!placedValid_) {
    layoutNow();
    return;
  }
  place();
  if (!placedStill()) layoutNow();
}

void Canvas::layoutChildren(GameObject& parent, Vec2 parentSize) {
  for (int i = 0; i < parent.childCount(); ++i) {
    GameObject& child = parent.child(i);
    if (child.getComponent<Canvas>()) continue;  // a canvas of its own lays itself out
    Vec2 size = parentSize;
    if (auto* e = child.getComponent<UIElement>()) {
      Placed p{e, nullptr, nullptr, e->anchorMin, e->anchorMax, e->pivot, e->anchoredPosition, e->sizeDelta, {}};
      size = e->layout(parentSize);
      const Vec3 at = child.localPosition();
      p.at = {at.x, at.y};
      p.button = child.getComponent<UIButton>();
      p.box = p.button ? p.button->hitBox() : nullptr;
      placed_.push_back(p);
    }
    layoutChildren(child, size);
  }
}

bool Canvas::placedStill() const {
  if (engine().structureVersion() != placedStructure_ || !same(size_, placedSize_)) return false;
  for (const Placed& p : placed_) {
    const UIElement& e = *p.element;
    if (!same(e.anchorMin, p.anchorMin) || !same(e.anchorMax, p.anchorMax) || !same(e.pivot, p.pivot) ||
        !same(e.anchoredPosition, p.anchoredPosition) || !same(e.sizeDelta, p.sizeDelta))
      return false;
    const Vec3 at = e.gameObject().localPosition();
    if (!same(at.x, p.at.x) || !same(at.y, p.at.y)) return false;
    if (p.box) {
      const Vec2 s = e.size();
      if (!same(p.box->center, Vec3{0, 0, 0}) || !same(p.box->size, Vec3{s.x, s.y, 0.01f})) return false;
      if (p.box->enabled() != (p.button->isActiveAndEnabled() && p.button->interactable)) return false;
    }
  }
  return true;
}

void Canvas::bind(Binder<Canvas>& b) {
  b.field("referenceResolution", &Canvas::referenceResolution);
  b.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  b.field("planeDistance", &Canvas::planeDistance);
  b.field("sortingOrder", &Canvas::sortingOrder);
}

SW_REGISTER_COMPONENT(Canvas);

}  // namespace sw
