#pragma once
// A probe for the pin picker, cleaning and opener tests: a counter of a particle object's
// starts (a burst restarted twice shows as two).
#include "platform/core/Component.h"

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

}  // namespace sw::testing
