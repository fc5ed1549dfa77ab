#pragma once
// A hint that shows itself while a step of the treatment is due: a pointing hand or an arrow
// on the spot where the child should go next. The tools order their steps by switching
// colliders and pictures on and off, so a step is due while its target (`Zone`) is ready,
// and, when `Tool` is set, the tool that must get there is ready too. Ready: active in the
// hierarchy, and its box collider enabled when it has one.
//
// With `idleSeconds` above 0 the hint waits: it shows only once the step has been due and no
// finger has been down for that long, and a touch hides it and starts the wait again (the
// hand that comes to a child who is stuck). At 0 it shows as soon as the step is due.
//
// The hint object is activated and deactivated as the step becomes due and stops being due;
// it starts in whatever state the scene gives it and changes on the first frame. A tool that
// was set and is gone is never ready. A zone that is gone (the tools destroy themselves when
// they hand over) ends the hint: it is hidden and the component switches off. An unset zone or
// hint is a scene fault: one log line, and the component switches off.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class StepHint : public Component {
 public:
  /// A new step's hint waits this long, for a tool still gliding home.
  static constexpr float kSettleSeconds = 0.8f;
  ObjectRef Hint;  // shown while the step is due
  ObjectRef Zone;  // the step's target
  ObjectRef Tool;  // optional: the tool that must be ready as well
  float idleSeconds = 0;  // quiet time before the hint shows; 0: at once
  // With restRadius above 0 the step is due only while the zone stands within that distance
  // of restAt (x and y, world): a tool at home, not one still at work elsewhere, which a hand
  // at its home would point past.
  Vec3 restAt;
  float restRadius = 0;

  void update() override;

  /// Active in the hierarchy, with its box collider (if any) enabled.
  static bool ready(const GameObject& object);

  static void bind(Binder<StepHint>& b);

 private:
  float quiet_ = 0;  // seconds the step has been due with no finger down
  bool wasDue_ = false;  // the step was due at the last update
};

}  // namespace sw
