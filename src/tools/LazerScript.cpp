#include "tools/LazerScript.h"

#include "platform/core/Engine.h"
#include "tools/PickerScript.h"

namespace sw {

using namespace picker_steps;
using namespace tool_steps;

bool LazerScript::sceneReady() {
  return scene_.ok(
      [this] { return hasChildren(*this, "Wounds", Wounds, kWounds) && hasChildren(*this, "Pbar", Pbar, 1); });
}

void LazerScript::start() {
  if (sceneReady()) emptyFill();
}

void LazerScript::pointAtWound() {
  WoundPointer->setPosition(Wounds->child(count).position());
  WoundPointer->setActive(true);
}

void LazerScript::onPointerDown() {
  if (IsDone) return;
  GameObject& tool = gameObject();
  ToolModel::takeFromTweens(tool);  // the tube's slide may still carry it in
  if (sceneReady()) pointAtWound();
  tool.child(0).setActive(true);
  Pbar->setActive(true);
  isDragging = false;
  tool.setLocalScale({1, 1, 1});
  model_.pickUp(tool, ScreenPoint, Offset);
  setOwnHint(*this, false);
}

void LazerScript::onPointerDrag() {
  if (isDragging) return;
  GameObject& tool = gameObject();
  model_.follow(tool, Offset);
  Pbar->setActive(true);
  if (!sceneReady() || count < 0 || count >= kWounds) return;
  GameObject& wound = Wounds->child(count);
  if (!ToolModel::overlaps(tool.child(2), wound)) return;
  tool.child(1).setActive(true);
  const float alpha = opacity(wound);
  if (alpha > 0) {
    setWhite(wound, alpha - kRubStep);
    fill().setLocalScale({1, fill().localScale().y + kRubStep, 1});
    return;
  }
  ++count;
  if (count >= kWounds) {
    WoundPointer->setActive(false);
    IsDone = true;
    isDragging = true;
    onComplete();
    return;
  }
  emptyFill();
  pointAtWound();
}

void LazerScript::onPointerUp() {
  if (IsDone) return;
  GameObject& tool = gameObject();
  WoundPointer->setActive(false);
  Pbar->setActive(false);
  tool.child(0).setActive(false);
  tool.child(1).setActive(false);
  tool.setLocalScale({kRestScale, kRestScale, kRestScale});
  ToolModel::returnHome(tool, kHome);
  setOwnHint(*this, true);
}

void LazerScript::onComplete() {
  GameObject& tool = gameObject();
  WoundPointer->setActive(false);
  tool.child(0).setActive(false);
  Pbar->setActive(false);
  restartBurst(*StarParticles);
  slideX(tool, -8, kLeaveSeconds);
  Tube->setActive(true);
  slideX(*Tube, kTubeX, kLeaveSeconds);
}

void LazerScript::bind(Binder<LazerScript>& b) {
  b.field("StarParticles", &LazerScript::StarParticles);
  b.field("WoundPointer", &LazerScript::WoundPointer);
  b.field("Tube", &LazerScript::Tube);
  b.field("Pbar", &LazerScript::Pbar);
  b.field("Wounds", &LazerScript::Wounds);
  b.field("ScreenPoint", &LazerScript::ScreenPoint);
  b.field("Offset", &LazerScript::Offset);
  b.field("count", &LazerScript::count);
  b.field("IsDone", &LazerScript::IsDone);
  b.field("isDragging", &LazerScript::isDragging);
  b.method("onComplete", &LazerScript::onComplete);
}

SW_REGISTER_COMPONENT(LazerScript);

}  // namespace sw
