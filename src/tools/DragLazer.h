#pragma once
// The laser that burns four germs in turn, one pointer per germ: the finished germ's pointer
// hides and the next one shows. Its beam never shows while it works.
#include "tools/GermLaser.h"

namespace sw {

template <class T>
class Binder;

class DragLazer : public GermLaser {
 public:
  ObjectRef Particles;  // the end burst

  static void bind(Binder<DragLazer>& b);

 protected:
  float emptyFillZ() const override { return 0; }
  void pointAtNext() override;
  int pointersNeeded() const override { return kGerms; }
  GameObject& burst() override { return *Particles; }
};

}  // namespace sw
