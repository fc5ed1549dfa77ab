#pragma once
// The bone opener, two pieces. Picked up, dragged and released as DragBopener (BoneOpener's
// hand part); its chain turns Bone child 3 back into place, moves the working picture over to
// child 0 and turns that one, each piece with its own sound, then brings the drill in and goes.
#include "tools/BoneOpener.h"

namespace sw {

template <class T>
class Binder;

class DragLegBopener : public BoneOpener {
 public:
  static constexpr int kFirstPiece = 3;
  static constexpr int kSecondPiece = 0;
  static constexpr float kTurnSeconds = 2;
  static constexpr float kMoveSeconds = 2;
  static constexpr float kSecondPieceX = -0.82f;  // where the working picture meets child 0

  void start() override;
  /// 1 s after the hit: the first piece turns with its sound.
  void RotateBone();
  /// The first piece is in place: the working picture moves over to the second.
  void MoveToSceondBone();
  /// The working picture is at the second piece: it turns with its sound.
  void RotateBone2();
  /// The second piece is in place: the drill comes in.
  void onComplete();

  static void bind(Binder<DragLegBopener>& b);

 private:
  /// Without both pieces the chain would stop half-way with the bone open: no hit at all.
  bool sceneFacts() override;
  void turnPiece(int k, float animZ, const char* then);
};

}  // namespace sw
