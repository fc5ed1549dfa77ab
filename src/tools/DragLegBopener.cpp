/*
 * Straightens two bone pieces in turn, with the opener's picture moving along. RotateBone,
 * MoveToSceondBone, RotateBone2 and onComplete form a chain in which each tween's end calls the
 * next step by its bound name. The last step brings the drill.
 */
#include "tools/DragLegBopener.h"

#include "platform/core/Engine.h"

namespace sw {

bool DragLegBopener::sceneFacts() {
  // The check reaches up to kFirstPiece, so it covers kSecondPiece as long as that index is not
  // the higher one.
  return hasChildren("Bone", Bone, kFirstPiece + 1);
}

void DragLegBopener::start() { sceneReady(); }

void DragLegBopener::turnPiece(int k, float animZ, const char* then) {
  GameObject& piece = Bone->child(k);
  // The piece turns, but the callback goes to this object, where the steps are bound.
  engine().tweens().start(
      piece, withCallback(linearTween(TweenKind::RotateTo, {0, 0, 0}, AxisZ, kTurnSeconds), gameObject(), then));
  playSound(piece);
  turnTo(*OpenerAnim, animZ, kTurnSeconds, Ease::Linear);
}

void DragLegBopener::RotateBone() { turnPiece(kFirstPiece, 4, "MoveToSceondBone"); }

void DragLegBopener::MoveToSceondBone() {
  stopSound(Bone->child(kFirstPiece));
  GameObject& anim = *OpenerAnim;
  slideX(anim, kSecondPieceX, kMoveSeconds, &gameObject(), "RotateBone2");
  // Levels the picture during the slide, so the second turn, to -4, starts from 0 and not from 4.
  turnTo(anim, 0, kMoveSeconds, Ease::Linear);
}

void DragLegBopener::RotateBone2() { turnPiece(kSecondPiece, -4, "onComplete"); }

void DragLegBopener::onComplete() {
  stopSound(Bone->child(kSecondPiece));
  bringDrill();
}

void DragLegBopener::bind(Binder<DragLegBopener>& b) {
  b.field("screenPoint", &DragLegBopener::screenPoint);
  b.field("offset", &DragLegBopener::offset);
  b.field("pointer", &DragLegBopener::pointer);
  b.field("Bone", &DragLegBopener::Bone);
  b.field("drill", &DragLegBopener::drill);
  b.field("OpenerAnim", &DragLegBopener::OpenerAnim);
  b.method("RotateBone", &DragLegBopener::RotateBone);
  b.method("MoveToSceondBone", &DragLegBopener::MoveToSceondBone);
  b.method("RotateBone2", &DragLegBopener::RotateBone2);
  b.method("onComplete", &DragLegBopener::onComplete);
  b.method("DestroyObject", &DragLegBopener::DestroyObject);
}

SW_REGISTER_COMPONENT(DragLegBopener);

}  // namespace sw
