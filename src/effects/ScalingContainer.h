#pragma once
// Lets the object's animation play for 3 s after it starts, then hands the object over to
// its ScaleUpDown pulse.
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;

class ScalingContainer : public Component {
 public:
  void start() override;
  /// Enables the ScaleUpDown on this object and disables its animation player.
  void ScaleDownContainer();

  static void bind(Binder<ScalingContainer>& b);
};

}  // namespace sw
