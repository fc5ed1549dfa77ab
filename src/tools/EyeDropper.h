#pragma once
// What the two eye droppers share: the drop they let fall, the latch and done flags, the
// test of a spot they can treat as they arrive, and the way home.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

class EyeDropper : public DragTool {
 public:
  ObjectRef DropsParticle;  // the drop, falling from the tip
  bool isDrag = false;      // drag latch
  bool isCollide = false;   // laid on a spot
  bool isDone = false;

  static constexpr Vec3 kHome{5.6f, -2.95f, 0};  // beside the face, not on the mouth
  static constexpr float kTurnSeconds = 0.3f;

  void FadingRedEye() { isDone = true; }
  void start() override { toRestHeight(kHome); }

 protected:
  /// A spot the dropper can treat: not clean yet, armed, and overlapping `dropper`, the
  /// dropper's box bounds where the drag event brought it (before any jump onto a spot).
  static bool treatable(const GameObject& spot, const Rect& dropper);
  /// The return both droppers make: turn to `restZ`, move home and scale (1, 1), 0.3 s each.
  void goHome(float restZ);
};

}  // namespace sw
