/*
 * Implements the shared rub loop and the steps around it. onPointerDrag asks the subclass for the
 * box and the spot, then reports offSpot, lowers the spot's opacity while the fill grows, or calls
 * spotClean, where the subclass can move on. The pick-up, release and finish helpers are left for
 * subclasses to call.
 */
#include "tools/RubbingTool.h"

#include "platform/core/Engine.h"

namespace sw {

void RubbingTool::start() {
  emptyFill();
  sceneReady();
}

void RubbingTool::onPointerDrag() {
  // A finished tool must not follow the pointer, or a drag still under way would disturb its exit.
  if (isDone) return;
  follow();
  Pbar->setActive(true);
  // A scene that falls short counts as having no spot: the tool still follows the pointer but rubs
  // nothing.
  GameObject* spot = sceneReady() ? currentSpot() : nullptr;
  if (!spot || !ToolModel::overlaps(rubBox(), *spot)) {
    offSpot();
    return;
  }
  onSpot();
  acted();
  const float dirt = opacity(*spot);
  // This event changes neither the opacity nor the fill, and rubbed() is skipped.
  if (dirt <= 0) {
    spotClean();
    return;
  }
  setWhite(*spot, dirt - kRubStep);
  GameObject& bar = fill(Pbar);
  bar.setLocalScale({1, bar.localScale().y + kRubStep, 1});
  rubbed();
}

void RubbingTool::emptyFill(float z) { fill(Pbar).setLocalScale({1, 0, z}); }

void RubbingTool::hideBar() {
  emptyFill();
  Pbar->setActive(false);
}

bool RubbingTool::nextOfTwoSpots(GameObject& pointers, int& count) {
  count += 1;
  if (count == 1) {
    pointers.child(0).setActive(false);
    pointers.child(1).setActive(true);
    hideBar();  // the next drag event shows it again, empty, for spot 1
    return false;
  }
  pointers.child(1).setActive(false);
  hideBar();
  return true;
}

void RubbingTool::holdInHand(GameObject& inHand, GameObject& pointers) {
  GameObject& tool = gameObject();
  takeUp();
  inHand.setActive(true);
  pointers.setActive(true);
  showOwnPicture(tool, false);
}

void RubbingTool::putBack(GameObject& inHand, GameObject& pointers, Vec3 home) {
  GameObject& tool = gameObject();
  pointers.setActive(false);
  setOwnHint(true);
  dropHome(home);
  inHand.setActive(false);
  Pbar->setActive(false);
  setSound(tool, false);
  showOwnPicture(tool, true);
}

void RubbingTool::leaveFor(GameObject& next, GameObject& stars) {
  GameObject& tool = gameObject();
  restartBurst(stars);
  setSound(tool, false);
  handOver(next, 0, 0.5f, 1);
}

}  // namespace sw
