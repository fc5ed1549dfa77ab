#pragma once
// Blinks its own object: shown 1 s after it starts, then hidden 3 s and shown 0.5 s in
// turn, forever. The delayed call keeps running while the object is hidden.
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;

class BlinkEffect : public Component {
 public:
  void start() override;
  /// Flips the object's activation and calls itself again after 3 s (hidden) or 0.5 s (shown).
  void OnMyEffect();

  static void bind(Binder<BlinkEffect>& b);
};

}  // namespace sw
