#pragma once
// The bone opener, one piece. Dragged onto its pointer (placed on the working picture at
// pick-up), it vanishes and its working picture appears on the bone; a second later
// RotateBone turns the bone back into place with its sound, onComplete brings the drill in
// while the working picture slides away, and DestroyObject removes both.
//
// The tool has no drag latch: hidden, it still follows the finger until release, and the
// release still sends it home. What keeps the chain to one run is BoneOpenerHand below: once
// the bone is being opened, a pick-up shows no pointer and a drag never hits again, so
// RotateBone is scheduled once and the drill is brought in once.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/ToolModel.h"
#include "tools/ToolSteps.h"

namespace sw {

template <class T>
class Binder;

/// The hand part that both bone openers share (DragLegBopener holds one too): pick-up, the
/// follow and the one hit, and the release. Not a component; the tools own their fields and
/// pass them in.
class BoneOpenerHand {
 public:
  static constexpr Vec3 kHome{0, -3.81f, 0};
  static constexpr float kHeldZ = -90;
  static constexpr float kRotateAfter = 1;

  /// Pick-up: screen point and grab offset; the pointer on the working picture, shown; hint
  /// off; turned to -90 at scale 1. Once opened only the bookkeeping is done.
  void pickUp(Component& tool, Vec3& screenPoint, Vec3& offset, const ObjectRef& pointer,
              const ObjectRef& openerAnim);
  /// Follow, then the overlap test with the pointer while `ready` and not yet opened. On the
  /// hit: pointer hidden, working picture shown, RotateBone in 1 s, the tool's picture hidden.
  void drag(Component& tool, Vec3 offset, const ObjectRef& pointer, const ObjectRef& openerAnim, bool ready);
  /// Return: home in 0.2 s, pointer hidden, hint on, angle 0, scale 1.
  void release(Component& tool, const ObjectRef& pointer);
  bool opened() const { return opened_; }

 private:
  ToolModel model_;
  bool opened_ = false;  // set by the hit, for good
};

class DragBopener : public Component {
 public:
  Vec3 screenPoint;
  Vec3 offset;
  ObjectRef pointer;     // target pointer and hit zone
  ObjectRef Bone;        // the piece turned back; carries an audio source
  ObjectRef drill;       // the next tool, inactive until the end
  ObjectRef OpenerAnim;  // the working picture, inactive until the hit

  static constexpr float kBoneZ = 10;
  static constexpr float kAnimZ = -4;
  static constexpr float kTurnSeconds = 2;
  static constexpr float kOutX = -8;
  static constexpr float kSlideSeconds = 1;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  /// 1 s after the hit: the bone turns with its sound, the working picture with it.
  void RotateBone();
  /// The bone's turn is over: its sound stops and the drill comes in.
  void onComplete();
  /// The working picture has slid away: it and the tool are removed.
  void DestroyObject();

  static void bind(Binder<DragBopener>& b);

 private:
  BoneOpenerHand hand_;
};

namespace bone_steps {
/// Plays or stops the object's audio source; an object without one stays silent and the
/// step goes on.
void playSound(GameObject& object);
void stopSound(GameObject& object);
/// The end of a bone opener's chain: the drill comes in to x = 0 while the working picture
/// slides out to x = -8, and the tool's DestroyObject runs when that slide ends.
void bringDrill(Component& tool, GameObject& drill, GameObject& openerAnim);
/// Destroys the working picture (when still there), then the tool's own object.
void destroyWithAnim(Component& tool, const ObjectRef& openerAnim);
}  // namespace bone_steps

}  // namespace sw
