/*
 * Implements the one-way fade that FadeInOut runs and FadeOut reuses. Start and enable set the
 * opening alpha, then each update moves it one step until the limit ends the fade.
 */
#include "effects/FadeInOut.h"

#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"

namespace sw {

SpriteRenderer& FadeSettings::sprite(const GameObject& object) {
  auto* s = object.getComponent<SpriteRenderer>();
  if (!s) throw MissingReference("\"" + object.name() + "\" has no SpriteRenderer");
  return *s;
}

void FadeSettings::jumpToStart(SpriteRenderer& s) const {
  // With neither flag set the alpha stays as it is.
  if (FadingIn) s.setAlpha(0);
  else if (FadingOut) s.setAlpha(1);
}

void FadeSettings::stepOneWay(SpriteRenderer& s, Component& self) {
  if (FadingIn) {
    s.setAlpha(s.alpha() + alphaRate);
    // With alphaRate 0.25 a fade from 0 gets here on the fourth frame. A rate of 0 would never end
    // it.
    if (s.alpha() >= 1) {
      self.setEnabled(false);
      // FadingOut is left alone, so if both flags were set, the next enable fades out.
      FadingIn = false;
    }
  } else if (FadingOut) {
    s.setAlpha(s.alpha() - alphaRate);
    if (s.alpha() <= 0) {
      self.setEnabled(false);
      FadingOut = false;
    }
  }
}

void FadeInOut::start() { jumpToStart(sprite(gameObject())); }
void FadeInOut::onEnable() { jumpToStart(sprite(gameObject())); }
void FadeInOut::update() { stepOneWay(sprite(gameObject()), *this); }

void FadeInOut::bind(Binder<FadeInOut>& b) { bindSettings(b); }

SW_REGISTER_COMPONENT(FadeInOut);

}  // namespace sw
