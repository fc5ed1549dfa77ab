#pragma once
// The bone opener, two pieces. Picked up, dragged and released as DragBopener; its chain
// turns Bone child 3 back into place, moves the working picture over to child 0 and turns
// that one, each piece with its own sound, then brings the drill in and goes.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragBopener.h"
#include "tools/ToolSteps.h"

namespace sw {

template <class T>
class Binder;

class DragLegBopener : public Component {
 public:
  Vec3 screenPoint;
  Vec3 offset;
  ObjectRef pointer;     // target pointer and hit zone
  ObjectRef Bone;        // holder: child 3 is turned first, then child 0; each has its sound
  ObjectRef drill;       // the next tool, inactive until the end
  ObjectRef OpenerAnim;  // the working picture, inactive until the hit

  static constexpr int kFirstPiece = 3;
  static constexpr int kSecondPiece = 0;
  static constexpr float kTurnSeconds = 2;
  static constexpr float kMoveSeconds = 2;
  static constexpr float kSecondPieceX = -0.82f;  // where the working picture meets child 0

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  /// 1 s after the hit: the first piece turns with its sound.
  void RotateBone();
  /// The first piece is in place: the working picture moves over to the second.
  void MoveToSceondBone();
  /// The working picture is at the second piece: it turns with its sound.
  void RotateBone2();
  /// The second piece is in place: the drill comes in.
  void onComplete();
  void DestroyObject();

  static void bind(Binder<DragLegBopener>& b);

 private:
  bool sceneReady();
  void turnPiece(int k, float animZ, const char* then);

  BoneOpenerHand hand_;
  tool_steps::SceneCheck scene_;
};

}  // namespace sw
