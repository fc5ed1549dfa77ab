#pragma once
// The bone opener, one piece. Dragged onto its pointer (placed on the working picture at
// pick-up), it vanishes and its working picture appears on the bone; a second later
// RotateBone turns the bone back into place with its sound, onComplete brings the drill in
// while the working picture slides away, and DestroyObject removes both. The hand part is
// BoneOpener's.
#include "tools/BoneOpener.h"

namespace sw {

template <class T>
class Binder;

class DragBopener : public BoneOpener {
 public:
  static constexpr float kBoneZ = 10;
  static constexpr float kAnimZ = -4;
  static constexpr float kTurnSeconds = 2;

  /// 1 s after the hit: the bone turns with its sound, the working picture with it.
  void RotateBone();
  /// The bone's turn is over: its sound stops and the drill comes in.
  void onComplete();

  static void bind(Binder<DragBopener>& b);
};

}  // namespace sw
