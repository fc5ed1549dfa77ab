#include "tools/DragRod.h"

#include "platform/core/Engine.h"

namespace sw {

using namespace tool_steps;

bool DragRod::sceneReady() {
  return scene_.ok([this] { return hasChildren(*this, "Rods", Rods, 1); });
}

void DragRod::start() { sceneReady(); }

void DragRod::onPointerDown() {
  if (isCollide) return;
  GameObject& tool = gameObject();
  isDrag = false;
  takeUp(*this, model_, screenPoint, offset);
  tool.setLocalRotation(Quat::fromZDeg(kHeldZ));
  tool.setLocalScale({kHeldScale, kHeldScale, kHeldScale});
  if (sceneReady() && count < Rods->childCount()) Pointer->setPosition(Rods->child(count).position());
  Pointer->setActive(true);
}

void DragRod::onPointerDrag() {
  if (isDrag) return;
  GameObject& tool = gameObject();
  model_.follow(tool, offset);
  if (!sceneReady() || count >= Rods->childCount() || !ToolModel::hits(tool, Pointer)) return;
  isCollide = true;
  isDrag = true;
  Pointer->setActive(false);
  Rods->child(count).setActive(true);
  tool.setPosition(kHitAt);
  count += 1;
  if (count < Rods->childCount()) {
    tool.setLocalRotation(Quat::fromZDeg(0));
    engine().tweens().start(
        tool, withCallback(linearTween(TweenKind::MoveTo, {0, kHome.y, 0}, AxisY, kSlideSeconds), tool, "OpenDrag"));
    return;
  }
  Screw->setActive(true);
  slideX(*Screw, 0, kSlideSeconds);
  // A delayed call rather than the slide's end: grabbing the screw tool early stops its
  // slide, and the rod tool must not be left behind below the screen.
  invoke("onComplete", kSlideSeconds);
}

void DragRod::rest() {
  GameObject& tool = gameObject();
  returnTo(tool, kHome);
  tool.setLocalScale({1, 1, 1});
  tool.setLocalRotation(Quat::fromZDeg(0));
  setOwnHint(*this, true);
}

void DragRod::onPointerUp() {
  if (isDrag) return;
  rest();
  Pointer->setActive(false);
}

void DragRod::OpenDrag() {
  rest();
  isCollide = false;
}

void DragRod::onComplete() { engine().destroy(gameObject()); }

void DragRod::bind(Binder<DragRod>& b) {
  b.field("screenPoint", &DragRod::screenPoint);
  b.field("offset", &DragRod::offset);
  b.field("Pointer", &DragRod::Pointer);
  b.field("Rods", &DragRod::Rods);
  b.field("Screw", &DragRod::Screw);
  b.field("isCollide", &DragRod::isCollide);
  b.field("isDrag", &DragRod::isDrag);
  b.field("count", &DragRod::count);
  b.method("OpenDrag", &DragRod::OpenDrag);
  b.method("onComplete", &DragRod::onComplete);
}

SW_REGISTER_COMPONENT(DragRod);

}  // namespace sw
