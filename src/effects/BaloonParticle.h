#pragma once
// A celebration balloon: rises off the top of the screen once, from the moment it starts.
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;

class BaloonParticle : public Component {
 public:
  void start() override;
  static void bind(Binder<BaloonParticle>&) {}
};

}  // namespace sw
