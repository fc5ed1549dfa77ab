#pragma once
// Turns its object half a turn on z and back, forever, from the moment it starts.
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;

class RotationMotor : public Component {
 public:
  void start() override;
  static void bind(Binder<RotationMotor>&) {}
};

}  // namespace sw
