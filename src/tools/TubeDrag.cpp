/*
 * Treats one wound per pick-up, with count as the index of the current one. A press marks that
 * wound and takes the tube up; the first hit while dragging parks the tube, sets both flags and
 * schedules OnComplete, and update() fades the wound until then. OnComplete either ends the whole
 * step or reopens the tube for the next wound. During the rest IsDone makes presses and releases
 * do nothing, and isDragging keeps the tube from following the finger.
 */
#include "tools/TubeDrag.h"

#include "platform/core/Engine.h"

namespace sw {

bool TubeDrag::sceneFacts() {
  return hasChildren("Wounds", Wounds, 1);
}

void TubeDrag::onPointerDown() {
  if (IsDone) return;
  GameObject& tool = gameObject();
  isDragging = false;
  if (sceneReady() && count < Wounds->childCount()) {
    movePointer(*TubePointer, Wounds->child(count).position());
    TubePointer->setActive(true);
  }
  TweenManager& tweens = engine().tweens();
  tweens.start(tool, linearTween(TweenKind::ScaleTo, {kHeldScale, kHeldScale, 0}, AxisXY, kPickSeconds));
  turnTo(tool, kHeldZ, kPickSeconds, Ease::Linear);
  takeUp();
}

void TubeDrag::onPointerDrag() {
  if (isDragging) return;
  GameObject& tool = gameObject();
  follow();
  if (!sceneReady() || count >= Wounds->childCount()) return;
  GameObject& wound = Wounds->child(count);
  if (!ToolModel::hits(tool, wound.ref())) return;
  setSound(tool, true);
  TubePointer->setActive(false);
  Wound2 = wound.ref();
  IsUpdate = true;
  if (tool.childCount() > 0) tool.child(0).setActive(true);
  const Vec3 p = TubePointer->position();
  // Measured from the pointer object, which the pick-up moved to this wound; hiding it does not
  // lose its position. With the pointer at (1, 2) the tube rests at (1.6, 2.8).
  tool.setPosition({p.x + kRestOnWound.x, p.y + kRestOnWound.y, 0});
  IsDone = true;
  isDragging = true;
  acted();
  // The call goes by name, so the string must match the one registered in bind().
  invoke("OnComplete", kStaySeconds);
}

void TubeDrag::update() {
  if (!IsUpdate || !Wound2) return;
  // A step per frame, not per second: 100 frames add up to 1, about 1.7 s at 60 frames a second.
  fadeBy(*Wound2, kFadeStep);
}

void TubeDrag::OnComplete() {
  GameObject& tool = gameObject();
  if (Wound2) Wound2->setActive(false);
  setSound(tool, false);
  if (tool.childCount() > 0) tool.child(0).setActive(false);
  IsUpdate = false;
  // With three wounds, counts 0 and 1 go on to the next wound and count 2 finishes. IsDone stays
  // true on this path.
  if (count >= Wounds->childCount() - 1) {
    StarParticles->setActive(true);
    tool.setActive(false);
    IceCube->setActive(true);
    return;
  }
  IsDone = false;
  goHome();
  ++count;  // the latch stays until the next pick-up
}

void TubeDrag::onPointerUp() {
  if (IsDone) return;
  goHome();
}

// Shared by a release without a hit and by the end of a rest, so both leave the tube in the same
// resting state.
void TubeDrag::goHome() {
  GameObject& tool = gameObject();
  TubePointer->setActive(false);
  engine().tweens().start(tool, linearTween(TweenKind::ScaleTo, {kRestScale, kRestScale, 0}, AxisXY, kReturnSeconds));
  turnTo(tool, 0, kReturnSeconds, Ease::Linear);
  dropHome(kHome, Back::AtOnce);
  setOwnHint(true);
}

void TubeDrag::bind(Binder<TubeDrag>& b) {
  b.field("StarParticles", &TubeDrag::StarParticles);
  b.field("IceCube", &TubeDrag::IceCube);
  b.field("NextButton", &TubeDrag::NextButton);
  b.field("TubePointer", &TubeDrag::TubePointer);
  b.field("Wounds", &TubeDrag::Wounds);
  b.field("Wound2", &TubeDrag::Wound2);
  b.field("IsDone", &TubeDrag::IsDone);
  b.field("isDragging", &TubeDrag::isDragging);
  b.field("ScreenPoint", &TubeDrag::screenPoint);
  b.field("Offset", &TubeDrag::offset);
  b.field("IsUpdate", &TubeDrag::IsUpdate);
  b.field("IsUpdate1", &TubeDrag::IsUpdate1);
  b.field("IsUpdate2", &TubeDrag::IsUpdate2);
  b.field("count", &TubeDrag::count);
  b.method("OnComplete", &TubeDrag::OnComplete);
}

SW_REGISTER_COMPONENT(TubeDrag);

}  // namespace sw
