#pragma once
// The antiseptic cap: pulses until tapped; the tap takes the cap away and hands out the
// picker (its collider and its ScaleTo hint). It works once.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/TweenManager.h"

namespace sw {

template <class T>
class Binder;

class CapScaleUpdown : public Component {
 public:
  Vec3 ScreenPoint;  // recorded at the tap, not read
  Vec3 Offset;       // recorded at the tap, not read
  ObjectRef Picker;

  void start() override;
  void onPointerDown() override;

  static void bind(Binder<CapScaleUpdown>& b);
};

/// The caps' pulse: scale to 0.9 on x and y and back every 0.5 s, forever.
TweenRequest capPulse();
/// Records the object's screen point and its offset from the pointer's world point, as a
/// pick-up does (the caps keep them without reading them).
void recordTap(const GameObject& object, Vec3& screenPoint, Vec3& offset);

}  // namespace sw
