#pragma once
// The sound of a step that is over. Many steps end with no tool of their own left to speak:
// a cap that goes with the tap, a chip that lands in the tray, a strip that stays on the
// skin. The step's end shows as a picture appearing or an object going, so this watches that
// object (`Watch`) and plays `clip` through its own object's source when the change comes:
// with `whenShown` as `Watch` comes to be shown, otherwise as it stops being shown (a
// destroyed object has stopped). Shown: active in the hierarchy with its sprite, if it has
// one, visible. The state at the first update is where it starts; only changes sound.
//
// Several watchers may share one object and its source: the last to sound is heard, as with
// any source. An unset `Watch` or `clip` is a scene fault: one log line, and it switches off.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class StepSound : public Component {
 public:
  ObjectRef Watch;
  std::string clip;
  bool whenShown = true;

  void update() override;

  /// Active in the hierarchy, with its sprite (if any) visible.
  static bool shown(const GameObject& object);

  static void bind(Binder<StepSound>& b);

 private:
  bool started_ = false;
  bool wasShown_ = false;
};

}  // namespace sw
