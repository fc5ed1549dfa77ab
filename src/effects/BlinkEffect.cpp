/*
 * Keeps one chain of delayed calls going: each call flips the object's activation, then schedules
 * the next.
 */
#include "effects/BlinkEffect.h"

#include "platform/core/Engine.h"

namespace sw {

void BlinkEffect::start() { invoke("OnMyEffect", 1); }

void BlinkEffect::OnMyEffect() {
  if (gameObject().activeInHierarchy()) {
    gameObject().setActive(false);
    invoke("OnMyEffect", 3);
  } else {
    gameObject().setActive(true);
    invoke("OnMyEffect", 0.5f);
  }
}

// The invoke calls name the method by this string, so they must change together.
void BlinkEffect::bind(Binder<BlinkEffect>& b) { b.method("OnMyEffect", &BlinkEffect::OnMyEffect); }

SW_REGISTER_COMPONENT(BlinkEffect);

}  // namespace sw
