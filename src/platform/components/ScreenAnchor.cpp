#include "platform/components/ScreenAnchor.h"

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace sw {

ScreenAnchor::Side ScreenAnchor::side(const std::string& value, const char* low, const char* high) {
  if (value.empty()) return Side::none;
  if (value == low) return Side::low;
  if (value == high) return Side::high;
  if (value == "stretch") return Side::stretch;
  return Side::bad;
}

void ScreenAnchor::start() {
  h_ = side(horizontal, "left", "right");
  v_ = side(vertical, "bottom", "top");
  if (h_ == Side::bad || v_ == Side::bad) {
    log("screen anchor on \"" + gameObject().name() + "\": unknown side \"" + (h_ == Side::bad ? horizontal : vertical) +
        "\" (left, right, bottom, top or stretch)");
    released_ = true;
    return;
  }
  authoredPosition_ = gameObject().localPosition();
  authoredScale_ = gameObject().localScale();
  wrotePosition_ = authoredPosition_;
  wroteScale_ = authoredScale_;
  begun_ = true;
  apply();
}

void ScreenAnchor::update() {
  if (!begun_ || released_) return;
  GameObject& o = gameObject();
  if (untilMoved && (o.localPosition() != wrotePosition_ || o.localScale() != wroteScale_)) {
    released_ = true;
    return;
  }
  apply();
}

void ScreenAnchor::apply() {
  const Camera* cam = Camera::main(engine());
  if (!cam) return;
  const Camera::Edges stage = cam->stageEdges();
  const Camera::Edges screen = cam->screenEdges(safe);
  GameObject& o = gameObject();
  // An axis the anchor does not hold stays the scene's to move (a next button's slide in x).
  const Side h = h_, v = v_;
  // So does the scale, but where the anchor stretches (a button's pulse is its own).
  Vec3 p = o.localPosition(), s = o.localScale();
  if (h != Side::none) p.x = authoredPosition_.x;
  if (v != Side::none) p.y = authoredPosition_.y;
  if (h == Side::stretch) s.x = authoredScale_.x;
  if (v == Side::stretch) s.y = authoredScale_.y;
  // Differences of edges, so that a screen the stage's shape adds exactly nothing.
  switch (h) {
    case Side::low: p.x += screen.left - stage.left; break;
    case Side::high: p.x += screen.right - stage.right; break;
    case Side::stretch:
      s.x *= (screen.right - screen.left) / (stage.right - stage.left);
      p.x += (screen.left + screen.right - stage.left - stage.right) / 2;  // a one-sided notch
      break;
    default: break;
  }
  switch (v) {
    case Side::low: p.y += screen.bottom - stage.bottom; break;
    case Side::high: p.y += screen.top - stage.top; break;
    case Side::stretch:
      s.y *= (screen.top - screen.bottom) / (stage.top - stage.bottom);
      p.y += (screen.bottom + screen.top - stage.bottom - stage.top) / 2;
      break;
    default: break;
  }
  // Only a real change is written: an unchanged object must not look moved to the renderer.
  if (p != o.localPosition()) o.setLocalPosition(p);
  if (s != o.localScale()) o.setLocalScale(s);
  wrotePosition_ = p;
  wroteScale_ = s;
}

void ScreenAnchor::bind(Binder<ScreenAnchor>& b) {
  b.field("horizontal", &ScreenAnchor::horizontal);
  b.field("vertical", &ScreenAnchor::vertical);
  b.field("safe", &ScreenAnchor::safe);
  b.field("untilMoved", &ScreenAnchor::untilMoved);
}

SW_REGISTER_COMPONENT(ScreenAnchor);

}  // namespace sw
