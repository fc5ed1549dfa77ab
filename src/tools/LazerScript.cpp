/*
 * Supplies the laser's own steps to the rub loop of RubbingTool, whose onPointerDrag works on the
 * wound chosen by count and calls spotClean when that wound has no opacity left. spotClean moves
 * the pointer on and empties the bar, or after the last wound sets isDone and calls onComplete to
 * change tools. Pick-up and release leave count and the wounds' opacity alone, so a half-faded
 * wound is resumed.
 */
#include "tools/LazerScript.h"

#include "platform/core/Engine.h"

namespace sw {

bool LazerScript::sceneFacts() {
  return hasChildren("Wounds", Wounds, kWounds) && hasChildren("Pbar", Pbar, 1);
}

void LazerScript::start() {
  if (sceneReady()) emptyFill(1);
}

void LazerScript::pointAtWound() {
  movePointer(*WoundPointer, Wounds->child(count).position());
  WoundPointer->setActive(true);
}

void LazerScript::onPointerDown() {
  if (isDone) return;
  GameObject& tool = gameObject();
  ToolModel::takeFromTweens(tool);  // the tube's slide may still carry it in
  if (sceneReady()) pointAtWound();
  tool.child(0).setActive(true);
  Pbar->setActive(true);
  isDragging = false;
  tool.setLocalScale({1, 1, 1});
  grab();
  setOwnHint(false);
}

void LazerScript::onPointerDrag() {
  if (isDragging) return;
  RubbingTool::onPointerDrag();
}

void LazerScript::spotClean() {
  ++count;
  // count goes 0, 1, 2 over the three wounds; the third call makes it 3, which is past the last
  // wound, so pointAtWound must not run.
  if (count >= kWounds) {
    WoundPointer->setActive(false);
    isDone = true;
    isDragging = true;
    onComplete();
    return;
  }
  emptyFill(1);
  pointAtWound();
}

void LazerScript::onPointerUp() {
  // After the finish the slide off screen has the laser; dropHome would bring it back.
  if (isDone) return;
  GameObject& tool = gameObject();
  WoundPointer->setActive(false);
  Pbar->setActive(false);
  tool.child(0).setActive(false);
  tool.child(1).setActive(false);
  tool.setLocalScale({kRestScale, kRestScale, kRestScale});
  dropHome(kHome, Back::AtOnce);
  setOwnHint(true);
}

void LazerScript::onComplete() {
  GameObject& tool = gameObject();
  WoundPointer->setActive(false);
  tool.child(0).setActive(false);
  Pbar->setActive(false);
  restartBurst(*StarParticles);
  slideX(tool, kAsideX, kLeaveSeconds);
  Tube->setActive(true);
  slideX(*Tube, kTubeX, kLeaveSeconds);
}

void LazerScript::bind(Binder<LazerScript>& b) {
  b.field("StarParticles", &LazerScript::StarParticles);
  b.field("WoundPointer", &LazerScript::WoundPointer);
  b.field("Tube", &LazerScript::Tube);
  b.field("Pbar", &LazerScript::Pbar);
  b.field("Wounds", &LazerScript::Wounds);
  b.field("ScreenPoint", &LazerScript::screenPoint);
  b.field("Offset", &LazerScript::offset);
  b.field("count", &LazerScript::count);
  b.field("IsDone", &LazerScript::isDone);
  b.field("isDragging", &LazerScript::isDragging);
  b.method("onComplete", &LazerScript::onComplete);
}

SW_REGISTER_COMPONENT(LazerScript);

}  // namespace sw
