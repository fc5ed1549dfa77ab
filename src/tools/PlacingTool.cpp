/*
 * Cycles a tool through one hit per child of the holder. isDrag ends the current drag at the hit
 * and lasts until the next pick-up, while isCollide refuses pick-ups until the rise calls
 * OpenDrag. After the last hit no rise is started, so isCollide stays set and the tool waits for
 * onComplete to destroy it.
 */
#include "tools/PlacingTool.h"

#include "platform/core/Engine.h"

namespace sw {

bool PlacingTool::sceneFacts() {
  return hasChildren(placedField(), placed(), 1);
}

void PlacingTool::start() {
  toRestHeight(kHome);
  sceneReady();
}

void PlacingTool::onPointerDown() {
  if (isCollide) return;
  GameObject& tool = gameObject();
  isDrag = false;
  takeUp();
  if (const auto z = heldTurn()) tool.setLocalRotation(Quat::fromZDeg(*z));
  tool.setLocalScale({kHeldScale, kHeldScale, kHeldScale});
  const ObjectRef& holder = placed();
  if (sceneReady() && count < holder->childCount()) movePointer(*Pointer, holder->child(count).position());
  Pointer->setActive(true);
}

void PlacingTool::onPointerDrag() {
  if (isDrag) return;
  GameObject& tool = gameObject();
  follow();
  const ObjectRef& holder = placed();
  // sceneReady comes first because the count test after it reads the holder.
  if (!sceneReady() || count >= holder->childCount() || !ToolModel::hits(tool, Pointer)) return;
  isCollide = true;
  isDrag = true;
  acted();
  Pointer->setActive(false);
  holder->child(count).setActive(true);
  ToolModel::playSound(tool, AudioClip{kPlacedSound});
  tool.setPosition(kHitAt);
  count += 1;
  // With two children the first hit makes count 1 and the tool rises again; the second makes it 2
  // and the next tool comes in.
  if (count < holder->childCount()) {
    tool.setLocalRotation(Quat::fromZDeg(0));
    engine().tweens().start(
        tool, withCallback(linearTween(TweenKind::MoveTo, {0, kHome.y, 0}, AxisY, kSlideSeconds), tool, "OpenDrag"));
    return;
  }
  GameObject& next = *nextTool();
  next.setActive(true);
  slideX(next, 0, kSlideSeconds);
  // A delayed call rather than the slide's end: grabbing the next tool early stops its
  // slide, and this one must not be left behind below the screen.
  invoke("onComplete", kSlideSeconds);
}

void PlacingTool::rest() {
  GameObject& tool = gameObject();
  dropHome(kHome);
  tool.setLocalScale({1, 1, 1});
  if (heldTurn()) tool.setLocalRotation(Quat::fromZDeg(0));
  setOwnHint(true);
}

void PlacingTool::onPointerUp() {
  // After a hit the rise or the delayed removal has the tool; rest would bring it home too early.
  if (isDrag) return;
  rest();
  Pointer->setActive(false);
}

void PlacingTool::OpenDrag() {
  rest();
  isCollide = false;
}

void PlacingTool::onComplete() { engine().destroy(gameObject()); }

}  // namespace sw
