#pragma once
// What the two bone openers share: the hand part (pick-up, the follow and the one hit, the
// release), the sound of each bone piece as it turns, and the end that brings the drill in.
//
// The tools have no drag latch: hidden, they still follow the finger until release, and the
// release still sends them home. What keeps the chain to one run is the opened flag: once
// the bone is being opened, a pick-up shows no pointer and a drag never hits again, so
// RotateBone is scheduled once and the drill is brought in once.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

class BoneOpener : public DragTool {
 public:
  ObjectRef pointer;     // target pointer and hit zone
  ObjectRef Bone;        // the piece (or holder of the pieces) turned back; each has its sound
  ObjectRef drill;       // the next tool, inactive until the end
  ObjectRef OpenerAnim;  // the working picture, inactive until the hit

  static constexpr Vec3 kHome{0, -3.81f, 0};
  static constexpr float kHeldZ = -90;
  static constexpr float kRotateAfter = 1;
  static constexpr float kOutX = kAsideX;
  static constexpr float kSlideSeconds = 1;

  /// Pick-up: screen point and grab offset; the pointer on the working picture, shown; hint
  /// off; turned to -90 at scale 1. Once opened only the bookkeeping is done.
  void onPointerDown() override;
  /// Follow, then the overlap test with the pointer while the scene is ready and the bone not
  /// yet opened. On the hit: pointer hidden, working picture shown, RotateBone in 1 s, the
  /// tool's picture hidden.
  void onPointerDrag() override;
  /// Return: home in 0.2 s, pointer hidden, hint on, angle 0, scale 1.
  void onPointerUp() override;
  /// The working picture has slid away: it (when still there) and the tool are removed.
  void DestroyObject();

  bool opened() const { return opened_; }

 protected:
  /// Plays or stops the object's audio source; an object without one stays silent and the
  /// step goes on.
  static void playSound(GameObject& object);
  static void stopSound(GameObject& object);
  /// The end of the chain: the drill comes in to x = 0 while the working picture slides out
  /// to x = kOutX, and DestroyObject runs when that slide ends.
  void bringDrill();

 private:
  bool opened_ = false;  // set by the hit, for good
};

}  // namespace sw
