#pragma once
// The injection scene's animation relay (GelRelay.h): on the picker, the rubbing picker and
// every filling and injecting syringe. Besides the gel step (its gel fades out, FadeOut) it
// relays the syringes' events; the current injection is the controller's injection_Number.
#include "scenes/GelRelay.h"
#include "scenes/InjectionScene.h"

namespace sw {

template <class T>
class Binder;

class InjAniMethods : public GelRelay<InjectionScene> {
 public:
  InjAniMethods() : GelRelay("picker2") {}

  void injectionInsertedInBottle();
  void makeInjDrag();
  void ApplyInjectionOnWound();
  void MoveInjOut();

  static void bind(Binder<InjAniMethods>& b);
};

}  // namespace sw
