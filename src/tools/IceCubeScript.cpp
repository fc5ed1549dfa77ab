/*
 * Fades the effect picture and fills the bar as the ice cube is dragged over the picture, one
 * equal step per drag event. When the bar is full, finished_ is set, the rubbing objects are
 * hidden and the closing ones shown. Until then a release silences the cube and sends it to the
 * home that IsDone selects. isDragging is only read here, and while it is set drags do nothing.
 */
#include "tools/IceCubeScript.h"

#include <cmath>

#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"

namespace sw {

bool IceCubeScript::sceneFacts() {
  return hasChildren("Pbar", Pbar, 1);
}

void IceCubeScript::start() {
  ToolModel::box(*D8Effect).setEnabled(true);
  if (sceneReady()) fill().setLocalScale({1, 0, 1});
}

void IceCubeScript::onPointerDown() {
  if (finished_) return;
  GameObject& tool = gameObject();
  ToolModel::hintOff(tool);
  IcePointer->setActive(true);
  Pbar->setActive(true);
  grab();
}

void IceCubeScript::onPointerDrag() {
  if (isDragging || finished_) return;
  GameObject& tool = gameObject();
  follow();
  if (!sceneReady() || !ToolModel::hits(tool, D8Effect)) return;
  acted();
  setSound(tool, true);
  IcePointer->setActive(false);
  // The sprite is optional: without one nothing fades, but the bar still fills and the step can
  // finish.
  if (auto* sprite = D8Effect->getComponent<SpriteRenderer>()) {
    const float a = sprite->color.a - kRubStep;
    sprite->color = Color{1, 1, 1, a};
  }
  const float y = fill().localScale().y + kRubStep;
  fill().setLocalScale({1, y, 1});
  // Full is reached one step early: a fill of 0.98 grows to 0.99, and 0.99 + 0.01 has the integer
  // part 1, rounding aside. The bar, not the picture's opacity, decides the end.
  if (std::floor(y + kRubStep) != 1) return;
  // Stays set, so a release arriving after the cube is hidden returns at once instead of switching
  // hints or moving it.
  finished_ = true;
  tool.setActive(false);
  Pbar->setActive(false);
  D8Effect->setActive(false);
  baloons->setActive(true);
  nextbutton->setActive(true);
  StarParticles->setActive(true);
}

void IceCubeScript::onPointerUp() {
  if (finished_) return;
  GameObject& tool = gameObject();
  setSound(tool, false);
  ToolModel::hintOn(tool);
  if (IsDone) {
    dropHome(kHomeWhenDone, Back::AtOnce);
    return;
  }
  IcePointer->setActive(false);
  dropHome(kHome, Back::AtOnce);
}

void IceCubeScript::bind(Binder<IceCubeScript>& b) {
  b.field("StarParticles", &IceCubeScript::StarParticles);
  b.field("IcePointer", &IceCubeScript::IcePointer);
  b.field("baloons", &IceCubeScript::baloons);
  b.field("nextbutton", &IceCubeScript::nextbutton);
  b.field("Pbar", &IceCubeScript::Pbar);
  b.field("ScreenPoint", &IceCubeScript::screenPoint);
  b.field("Offset", &IceCubeScript::offset);
  b.field("D8Effect", &IceCubeScript::D8Effect);
  b.field("IsDone", &IceCubeScript::IsDone);
  b.field("isDragging", &IceCubeScript::isDragging);
}

SW_REGISTER_COMPONENT(IceCubeScript);

}  // namespace sw
