#include "effects/FadeInOutNew.h"

#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"

namespace sw {

// From whatever alpha the sprite has; the alpha is not reset.
void FadeInOutNew::start() { FadingOut = true; }

void FadeInOutNew::update() {
  SpriteRenderer& s = sprite(gameObject());
  if (FadingIn) {
    s.setAlpha(s.alpha() + alphaRate);
    if (s.alpha() >= 1) {
      FadingIn = false;
      FadingOut = true;
    }
  } else if (FadingOut) {
    s.setAlpha(s.alpha() - alphaRate);
    if (s.alpha() <= 0) {
      FadingOut = false;
      FadingIn = true;
    }
  }
}

void FadeInOutNew::bind(Binder<FadeInOutNew>& b) { bindSettings(b); }

SW_REGISTER_COMPONENT(FadeInOutNew);

}  // namespace sw
