#pragma once
// The laser with one pointer that moves on to the next germ, and a beam that shows from the
// first touch of a germ until the laser is put down. The bar shows from the pick-up.
#include "tools/GermLaser.h"

namespace sw {

template <class T>
class Binder;

class DragLazerM : public GermLaser {
 public:
  ObjectRef SoundParticles;  // the end burst

  static void bind(Binder<DragLazerM>& b);

 protected:
  float emptyFillZ() const override { return 1; }
  void pickedUp() override { Pbar->setActive(true); }
  void overGerm() override { gameObject().child(1).setActive(true); }
  void pointAtNext() override;
  int pointersNeeded() const override { return 1; }
  GameObject& burst() override { return *SoundParticles; }
};

}  // namespace sw
