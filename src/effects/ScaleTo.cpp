#include "effects/ScaleTo.h"

#include "platform/core/Engine.h"

namespace sw {

// The depth scale is written as 0 on every step: these are flat pictures.
void ScaleTo::update() {
  GameObject& o = gameObject();
  if (isScalein) {
    const Vec3 s = o.localScale();
    o.setLocalScale({s.x - Speed, s.y - Speed, 0});
    if (o.localScale().y <= ScaleDown) {
      isScalein = false;
      isScaleOut = true;  // and grow again in this same frame
    }
  }
  if (isScaleOut) {
    const Vec3 s = o.localScale();
    o.setLocalScale({s.x + Speed, s.y + Speed, 0});
    if (o.localScale().x >= ScaleUp) {
      isScalein = true;
      isScaleOut = false;
    }
  }
}

void ScaleTo::bind(Binder<ScaleTo>& b) {
  b.field("isScalein", &ScaleTo::isScalein);
  b.field("isScaleOut", &ScaleTo::isScaleOut);
  b.field("ScaleUp", &ScaleTo::ScaleUp);
  b.field("ScaleDown", &ScaleTo::ScaleDown);
  b.field("Speed", &ScaleTo::Speed);
}

SW_REGISTER_COMPONENT(ScaleTo);

}  // namespace sw
