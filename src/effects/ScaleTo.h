#pragma once
// A per-frame scale pulse between ScaleDown and ScaleUp. It steps once per frame, not per
// second, and it is the one hint that stops when disabled (it keeps its phase meanwhile).
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;

class ScaleTo : public Component {
 public:
  bool isScalein = true;    // shrinking
  bool isScaleOut = false;  // growing
  float ScaleUp = 0;        // turn to shrinking at or above this x scale
  float ScaleDown = 0;      // turn to growing at or below this y scale
  float Speed = 0;          // scale change per frame

  void update() override;

  static void bind(Binder<ScaleTo>& b);
};

}  // namespace sw
