#pragma once
// A hint that shows itself while a step of the treatment is due: a pointing hand or an arrow
// on the spot where the child should go next. The tools order their steps by switching
// colliders and pictures on and off, so a step is due while its target (`Zone`) is ready,
// and, when `Tool` is set, the tool that must get there is ready too. Ready: active in the
// hierarchy, and its box collider enabled when it has one.
//
// The hint object is activated and deactivated as the step becomes due and stops being due;
// it starts in whatever state the scene gives it and changes on the first frame. A tool that
// was set and is gone is never ready. An unset or gone zone or hint logs one line and switches
// the component off.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class StepHint : public Component {
 public:
  ObjectRef Hint;  // shown while the step is due
  ObjectRef Zone;  // the step's target
  ObjectRef Tool;  // optional: the tool that must be ready as well

  void update() override;

  /// Active in the hierarchy, with its box collider (if any) enabled.
  static bool ready(const GameObject& object);

  static void bind(Binder<StepHint>& b);
};

}  // namespace sw
