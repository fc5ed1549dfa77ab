#pragma once
// The bottle cap: pulses until tapped; the tap takes the cap away and hands out the bottle
// (its collider and its ScaleTo hint). It works once.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;

class BottelCapMotor : public Component {
 public:
  ObjectRef bottel;
  Vec3 ScreenPoint;  // recorded at the tap, not read
  Vec3 Offset;       // recorded at the tap, not read

  void start() override;
  void onPointerDown() override;

  static void bind(Binder<BottelCapMotor>& b);
};

}  // namespace sw
