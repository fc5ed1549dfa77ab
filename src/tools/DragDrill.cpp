/*
 * Works through the holes one drag at a time, with count as the index of the current one. A drag
 * that hits starts the hole's growth and locks the tool; the growth tween calls openDrag by name,
 * which moves count on and either frees the drill or starts its exit. isCollide shuts the finger
 * out while the drill works, and isDrag makes the rest of the same drag do nothing.
 */
#include "tools/DragDrill.h"

#include "platform/core/Engine.h"

namespace sw {

bool DragDrill::sceneFacts() {
  return hasChildren("Holes", Holes, 1);
}

void DragDrill::start() {
  toRestHeight(kHome);
  sceneReady();
}

void DragDrill::onPointerDown() {
  if (isCollide) return;
  GameObject& tool = gameObject();
  isDrag = false;
  takeUp();
  if (sceneReady() && count < Holes->childCount()) movePointer(*Pointer, Holes->child(count).position());
  ToolModel::swapToHandPicture(tool);
  tool.setLocalScale({1, 1, 1});
  Pointer->setActive(true);
}

void DragDrill::onPointerDrag() {
  if (isDrag) return;
  GameObject& tool = gameObject();
  follow();
  if (!sceneReady() || count >= Holes->childCount() || !ToolModel::hits(tool.child(1), Pointer)) return;
  Pointer->setActive(false);
  GameObject& hole = Holes->child(count);
  engine().tweens().start(
      hole, withCallback(linearTween(TweenKind::ScaleTo, {1, 1, 0}, AxisXY, kGrowSeconds), tool, "openDrag"));
  const Vec3 h = hole.position();
  // A hole at (2, 1) puts the drill at (3.25, 0.85).
  tool.setPosition({h.x + kBesideHole.x, h.y + kBesideHole.y, 0});
  isCollide = true;
  isDrag = true;
  acted();
}

// The picture steps come last: a drill without its hand picture still gets home and ready.
void DragDrill::backToRest() {
  GameObject& tool = gameObject();
  dropHome(kHome);
  setOwnHint(true);
  showOwnPicture(tool, true);
  if (tool.childCount() > 0) tool.child(0).setActive(false);
}

void DragDrill::onPointerUp() {
  // Letting go during the growth leaves the drill beside the hole; openDrag decides where it goes
  // next.
  if (isCollide) return;
  Pointer->setActive(false);
  backToRest();
}

void DragDrill::openDrag() {
  // The buzz is over and the hole is open: heard as done, each one.
  if (count < Holes->childCount()) ToolModel::playSound(Holes->child(count), AudioClip{kDoneSound});
  // With three holes count becomes 1, 2, then 3. The first two send the drill home; 3 equals
  // childCount(), so the exit starts with isCollide still set and the leaving drill cannot be
  // picked up.
  count += 1;
  if (count < Holes->childCount()) {
    isCollide = false;  // the latch stays set until the next pick-up clears it
    backToRest();
    return;
  }
  GameObject& tool = gameObject();
  Rod->setActive(true);
  slideX(tool, kOutX, kSlideSeconds, &tool, "onComplete");
  slideX(*Rod, 0, kSlideSeconds);
}

void DragDrill::onComplete() { engine().destroy(gameObject()); }

void DragDrill::bind(Binder<DragDrill>& b) {
  b.field("screenPoint", &DragDrill::screenPoint);
  b.field("offset", &DragDrill::offset);
  b.field("Pointer", &DragDrill::Pointer);
  b.field("Holes", &DragDrill::Holes);
  b.field("Rod", &DragDrill::Rod);
  b.field("count", &DragDrill::count);
  b.field("isCollide", &DragDrill::isCollide);
  b.field("isDrag", &DragDrill::isDrag);
  // These names must match the strings given to the tweens, or the chain stops after the growth or
  // the slide.
  b.method("openDrag", &DragDrill::openDrag);
  b.method("onComplete", &DragDrill::onComplete);
}

SW_REGISTER_COMPONENT(DragDrill);

}  // namespace sw
