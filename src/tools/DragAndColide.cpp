#include "tools/DragAndColide.h"

#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

void DragAndColide::start() {
  ToolModel::prepareSound(gameObject(), Pressing);
  startRotation = gameObject().localRotation();
  // Entry slide to its resting x at its own height.
  TweenRequest slide;
  slide.kind = TweenKind::MoveTo;
  slide.value = {XPos_moveOnActive, gameObject().position().y, 0};
  slide.axes = AxisXY;
  slide.duration = 1;
  slide.ease = Ease::Linear;
  engine().tweens().start(gameObject(), slide);
}

void DragAndColide::onPointerDown() {
  GameObject& tool = gameObject();
  // A pick-up can come in the step before the start step; the source is made here then.
  ToolModel::prepareSound(tool, Pressing).play();
  // Taken again while it drifts home: home is where it was drifting to, not where it is.
  const bool stillDrifting = drifting_ && engine().tweens().count(tool, TweenKind::MoveTo) > 0;
  drifting_ = false;
  hitInHand_ = false;
  if (!stillDrifting) startPosition = tool.position();
  if (isDragging) return;
  if (!targetFunctionOnClick.empty()) sendMessage(targetObject, targetFunctionOnClick);
  ToolModel::takeFromTweens(tool);  // the entry slide would otherwise hold the tool for up to 1 s
  grab();
  ToolModel::hintOff(tool);
  tool.setLocalScale({1, 1, 1});
  // The picture swap is not undone on release: the tool keeps its in-hand picture.
  if (changeToolFlag) ToolModel::swapToHandPicture(tool);
  else ToolModel::holdLarger(tool);
  if (rotateFlag) {
    TweenRequest turn;  // the z angle only: x and y angles are kept
    turn.kind = TweenKind::RotateTo;
    turn.value = {0, 0, rotationDegree_OnClick};
    turn.axes = AxisZ;
    turn.duration = time;
    turn.ease = Ease::Linear;
    engine().tweens().start(tool, turn);
  }
}

void DragAndColide::onPointerDrag() {
  if (isDragging) return;
  GameObject& tool = gameObject();
  follow();
  // Only the boxes' current bounds are compared, once per drag event; an unarmed zone
  // (inactive, no collider, collider off) means the tool only follows.
  const BoxCollider* zone = ToolModel::armedBox(collisionObject.get());
  if (!zone) return;
  if (GameObject* part = collidingObject.get()) {
    if (!ToolModel::overlaps(ToolModel::box(*part), *zone)) return;
    isDragging = true;
    hitInHand_ = true;
    log("colliding");
    if (delayTime != 0) invoke("CallTargetFunction", delayTime);
    else hit();
  } else {
    if (!ToolModel::overlaps(ToolModel::box(tool), *zone)) return;
    isDragging = true;
    hitInHand_ = true;
    log("colliding");
    hit();  // without a standing-in part the delay does not apply
  }
}

void DragAndColide::onPointerUp() {
  if (isDragging) return;
  GameObject& tool = gameObject();
  ToolModel::hintOn(tool);
  if (hitInHand_) {
    // Re-armed by its controller after this hold's hit: the step was done, so no "not there".
    ToolModel::returnHome(tool, startPosition);
  } else {
    missed(tool, startPosition);
    drifting_ = true;
  }
  ToolModel::setFlatScale(tool);
  // A pick-up turn still running would turn the returned tool away again.
  if (rotateFlag) engine().tweens().stop(tool, TweenKind::RotateTo);
  tool.setRotation(startRotation);
}

void DragAndColide::CallTargetFunction() { hit(); }

void DragAndColide::hit() {
  hitInHand_ = true;
  ToolModel::setFlatScale(gameObject());
  if (!Done.empty()) ToolModel::playSound(gameObject(), Done);
  sendMessage(targetObject, targetFunction);
}

void DragAndColide::bind(Binder<DragAndColide>& b) {
  b.field("collidingObject", &DragAndColide::collidingObject);
  b.field("collisionObject", &DragAndColide::collisionObject);
  b.field("targetObject", &DragAndColide::targetObject);
  b.field("targetFunction", &DragAndColide::targetFunction);
  b.field("targetFunctionOnClick", &DragAndColide::targetFunctionOnClick);
  b.field("Pressing", &DragAndColide::Pressing);
  b.field("Done", &DragAndColide::Done);
  b.field("XPos_moveOnActive", &DragAndColide::XPos_moveOnActive);
  b.field("rotationDegree_OnClick", &DragAndColide::rotationDegree_OnClick);
  b.field("delayTime", &DragAndColide::delayTime);
  b.field("time", &DragAndColide::time);
  b.field("isDragging", &DragAndColide::isDragging);
  b.field("rotateFlag", &DragAndColide::rotateFlag);
  b.field("sizeFlag", &DragAndColide::sizeFlag);
  b.field("changeToolFlag", &DragAndColide::changeToolFlag);
  b.method("CallTargetFunction", &DragAndColide::CallTargetFunction);
}

SW_REGISTER_COMPONENT(DragAndColide);

}  // namespace sw
