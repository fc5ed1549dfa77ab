#pragma once
// Small probes for the pin picker, cleaning and opener tests: a counter of a particle
// object's starts (a burst restarted twice shows as two) and a signed z angle.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sw {
template <class T>
class Binder;
}

namespace sw::testing {

class BurstProbe : public Component {
 public:
  int starts = 0;
  void onEnable() override { ++starts; }
  static void bind(Binder<BurstProbe>&) {}
};

/// The world z angle in (-180, 180].
inline float signedZ(const GameObject& o) {
  const float z = o.rotation().zDeg();
  return z > 180 ? z - 360 : z;
}

}  // namespace sw::testing
