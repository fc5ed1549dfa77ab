#pragma once
// A knocked-down bee: when its object first shows it drops to local y = -7 and then hides.
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;

class DeadBeeAnim : public Component {
 public:
  static constexpr float kFallenY = -7;
  static constexpr float kFallSeconds = 0.7f;

  void start() override;
  void onComplete();

  static void bind(Binder<DeadBeeAnim>& b);
};

}  // namespace sw
