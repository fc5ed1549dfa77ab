#pragma once
// Fades the object's sprite out and in for as long as it stays enabled, out first.
// Disabling it freezes the alpha where it is.
#include "effects/FadeInOut.h"

namespace sw {

class FadeInOutNew : public Component, public FadeSettings {
 public:
  void start() override;
  void update() override;

  static void bind(Binder<FadeInOutNew>& b);
};

}  // namespace sw
