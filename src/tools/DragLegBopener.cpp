/*
 * Runs the opener as a timed chain: RotateBone comes first, and the tween of each step then calls
 * the next by name, through MoveToSceondBone and RotateBone2 to onComplete. The pointer handlers
 * pass their work to hand_, with the scene check deciding whether a drag may hit. The two turns
 * and the move between them take 2 seconds each, so onComplete comes about 6 seconds after
 * RotateBone.
 */
#include "tools/DragLegBopener.h"

#include "platform/core/Engine.h"

namespace sw {

using namespace tool_steps;

bool DragLegBopener::sceneReady() {
  // The highest index used is 3, so four children cover both pieces, 3 and 0.
  return scene_.ok([this] { return hasChildren(*this, "Bone", Bone, kFirstPiece + 1); });
}

void DragLegBopener::start() { sceneReady(); }

void DragLegBopener::onPointerDown() { hand_.pickUp(*this, screenPoint, offset, pointer, OpenerAnim); }

// Without both pieces the chain would stop half-way with the bone open: no hit at all.
void DragLegBopener::onPointerDrag() { hand_.drag(*this, offset, pointer, OpenerAnim, sceneReady()); }

void DragLegBopener::onPointerUp() { hand_.release(*this, pointer); }

void DragLegBopener::turnPiece(int k, float animZ, const char* then) {
  GameObject& piece = Bone->child(k);
  // The tween runs on the piece, but its callback goes to the tool, whose component has the method
  // that `then` names.
  engine().tweens().start(
      piece, withCallback(linearTween(TweenKind::RotateTo, {0, 0, 0}, AxisZ, kTurnSeconds), gameObject(), then));
  bone_steps::playSound(piece);
  turnTo(*OpenerAnim, animZ, kTurnSeconds, Ease::Linear);
}

void DragLegBopener::RotateBone() { turnPiece(kFirstPiece, 4, "MoveToSceondBone"); }

void DragLegBopener::MoveToSceondBone() {
  bone_steps::stopSound(Bone->child(kFirstPiece));
  GameObject& anim = *OpenerAnim;
  slideX(anim, kSecondPieceX, kMoveSeconds, &gameObject(), "RotateBone2");
  // Undoes the tilt of 4 during the move, so the picture is level when the second turn starts
  // tilting it to -4.
  turnTo(anim, 0, kMoveSeconds, Ease::Linear);
}

void DragLegBopener::RotateBone2() { turnPiece(kSecondPiece, -4, "onComplete"); }

void DragLegBopener::onComplete() {
  bone_steps::stopSound(Bone->child(kSecondPiece));
  bone_steps::bringDrill(*this, *drill, *OpenerAnim);
}

void DragLegBopener::DestroyObject() { bone_steps::destroyWithAnim(*this, OpenerAnim); }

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
