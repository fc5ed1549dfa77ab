#pragma once
// Lets the back key (Escape, Android back) press an on-screen button, for scenes whose
// controller does not answer the key itself. It presses the Button (or UIButton) on its own
// object, or on the object at `button`, a path below it (for a button inside a prefab
// instance). Put one on the scene's back button, and one with a higher `priority` on each
// pop-up (pressing its close button), so that the key closes what is open on top before it
// leaves the scene.
//
// One key press presses one button: of the enabled BackKeyButtons whose objects are active,
// the one with the highest priority; on a tie, the last in scene order (drawn on top). The
// press is the button's own click, sound included. While an ad is on screen the key is the
// ad's: it closes the ad and presses nothing.
#include <string>

#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;

class BackKeyButton : public Component {
 public:
  int priority = 0;
  std::string button;  // path below this object; empty: this object

  void update() override;

  static void bind(Binder<BackKeyButton>& b);
};

}  // namespace sw
