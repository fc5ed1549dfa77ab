#pragma once
// The older check-up's animation relay (GelRelay.h): on the dipping picker and the rubbing
// picker. It has only the gel step, whose gel fades out (FadeOut).
#include "scenes/BoneCheckUpSceneOld.h"
#include "scenes/GelRelay.h"

namespace sw {

template <class T>
class Binder;

class BCUAnimationMethodsOld : public GelRelay<BoneCheckUpSceneOld> {
 public:
  BCUAnimationMethodsOld() : GelRelay("picker2") {}

  static void bind(Binder<BCUAnimationMethodsOld>& b);
};

}  // namespace sw
