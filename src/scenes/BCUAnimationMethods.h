#pragma once
// The check-up's animation relay (GelRelay.h): on the dipping picker, the rubbing picker and
// the injecting syringe. Its gel fades in and out (FadeInOut) and goes with the injection.
#include "scenes/BoneCheckUpScene.h"
#include "scenes/GelRelay.h"

namespace sw {

template <class T>
class Binder;

class BCUAnimationMethods : public GelRelay<BoneCheckUpScene> {
 public:
  BCUAnimationMethods() : GelRelay("picker3") {}

  /// The syringe goes in: the gel turns to fading out and the injection's sound plays.
  void playInjSound();

  static void bind(Binder<BCUAnimationMethods>& b);
};

}  // namespace sw
