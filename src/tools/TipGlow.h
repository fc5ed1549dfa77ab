#pragma once
// The working tip made visible. Tweezers, lasers and needles act where their tip is, which
// can be a long way from the finger; a child lays the tool over the target the way it looks
// right and nothing happens. So while the tool is held a ring glows on its tip, and each
// target the tip comes near (within nearRadius of its touch area) grows a little, the target
// answering before the hit. The hit itself stays the tool's own overlap test; the tip's box
// is sized so that it lands within a finger's width (0.8 units) of a target.
//
// The tip is the glow's own box collider's centre when it has one (a needle whose box sits at
// its point), else the glow object's position; the ring is moved onto it, so it may be any
// object of the scene, not only a child of the tip.
//
// Targets: each listed object counts itself when it has a box collider, else its children
// that have one (a holder of pins). A target counts only while active in the hierarchy. Its
// size is set back when the tip leaves, so a target whose size or colour the tool itself
// changes (a germ a laser shrinks, a sore spot drops fade) answers with a Light instead: an
// object of its own shown over the nearest near target, the target left as it is.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;

class TipGlow : public Component {
 public:
  ObjectRef Tool;                  // the tool whose tip this is; unset: the tip's parent, or itself
  ObjectRef Light;                 // set: near targets are lit by this, not grown
  ObjectRef Ring;                  // shown on the tip while the tool is held
  std::vector<ObjectRef> Targets;  // what the tip works on
  float nearRadius = 0.8f;         // how near the tip must come for a target to answer
  float grow = 1.15f;              // a near target's scale, times its own

  void update() override;
  void onDisable() override;

  static void bind(Binder<TipGlow>& b);

 private:
  struct Answer {
    ObjectRef target;
    Vec3 scale;  // its own, to go back to
  };
  bool held() const;
  Vec3 tip() const;
  void settle(GameObject& target, bool near);
  std::vector<Answer> grown_;  // the targets grown now
};

}  // namespace sw
