/*
 * Binds the shared gel step and adds the moment of the injection, so that the animations of the
 * check-up's tools can call both by name.
 */
#include "scenes/BCUAnimationMethods.h"

#include "effects/FadeInOut.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"

namespace sw {

// A fade-in still running turns into a fade-out.
void BCUAnimationMethods::playInjSound() {
  BoneCheckUpScene& s = scene();
  FadeInOut& fade = part<FadeInOut>(gel());
  // Both flags are set before the component is enabled, so it starts with the fade-out chosen.
  fade.FadingIn = false;
  fade.FadingOut = true;
  fade.setEnabled(true);
  part<AudioSource>(TreatmentController::need(s.injectionPerform, "injectionPerform")).play();
}

void BCUAnimationMethods::bind(Binder<BCUAnimationMethods>& b) {
  bindGelStep(b, false);
  b.method("playInjSound", &BCUAnimationMethods::playInjSound);
}

SW_REGISTER_COMPONENT(BCUAnimationMethods);

}  // namespace sw
