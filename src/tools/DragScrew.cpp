#include "tools/DragScrew.h"

#include "platform/core/Engine.h"

namespace sw {

using namespace tool_steps;

bool DragScrew::sceneReady() {
  return scene_.ok([this] { return hasChildren(*this, "Screw", Screw, 1); });
}

void DragScrew::start() { sceneReady(); }

void DragScrew::onPointerDown() {
  if (isCollide) return;
  GameObject& tool = gameObject();
  isDrag = false;
  takeUp(*this, model_, screenPoint, offset);
  tool.setLocalScale({kHeldScale, kHeldScale, kHeldScale});
  if (sceneReady() && count < Screw->childCount()) Pointer->setPosition(Screw->child(count).position());
  Pointer->setActive(true);
}

void DragScrew::onPointerDrag() {
  if (isDrag) return;
  GameObject& tool = gameObject();
  model_.follow(tool, offset);
  if (!sceneReady() || count >= Screw->childCount() || !ToolModel::hits(tool, Pointer)) return;
  isCollide = true;
  isDrag = true;
  Pointer->setActive(false);
  Screw->child(count).setActive(true);
  tool.setPosition(kHitAt);
  count += 1;
  if (count < Screw->childCount()) {
    tool.setLocalRotation(Quat::fromZDeg(0));
    engine().tweens().start(
        tool, withCallback(linearTween(TweenKind::MoveTo, {0, kHome.y, 0}, AxisY, kSlideSeconds), tool, "OpenDrag"));
    return;
  }
  ScrewDriver->setActive(true);
  slideX(*ScrewDriver, 0, kSlideSeconds);
  // A delayed call rather than the slide's end: grabbing the screwdriver early stops its
  // slide, and the screw tool must not be left behind below the screen.
  invoke("onComplete", kSlideSeconds);
}

void DragScrew::rest() {
  GameObject& tool = gameObject();
  returnTo(tool, kHome);
  tool.setLocalScale({1, 1, 1});
  setOwnHint(*this, true);
}

void DragScrew::onPointerUp() {
  if (isDrag) return;
  rest();
  Pointer->setActive(false);
}

void DragScrew::OpenDrag() {
  rest();
  isCollide = false;
}

void DragScrew::onComplete() { engine().destroy(gameObject()); }

void DragScrew::bind(Binder<DragScrew>& b) {
  b.field("screenPoint", &DragScrew::screenPoint);
  b.field("offset", &DragScrew::offset);
  b.field("Pointer", &DragScrew::Pointer);
  b.field("Screw", &DragScrew::Screw);
  b.field("ScrewDriver", &DragScrew::ScrewDriver);
  b.field("isCollide", &DragScrew::isCollide);
  b.field("isDrag", &DragScrew::isDrag);
  b.field("count", &DragScrew::count);
  b.method("OpenDrag", &DragScrew::OpenDrag);
  b.method("onComplete", &DragScrew::onComplete);
}

SW_REGISTER_COMPONENT(DragScrew);

}  // namespace sw
