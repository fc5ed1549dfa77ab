/*
 * Burns germs one after another as the held laser's tip is dragged over them. Each drag event over
 * the current germ shrinks it and fills the bar by the same step, until the germ is removed and
 * `count` moves on. The last germ leads to finish, whose slide calls onComplete by name to clean
 * up. Derived lasers supply the pointing and beam through the virtual hooks.
 */
#include "tools/GermLaser.h"

#include "tools/EyeDropper.h"
#include "platform/core/Engine.h"

namespace sw {

bool GermLaser::sceneFacts() {
  return hasChildren("germs", germs, kGerms) &&
         hasChildren("Gpointers", Gpointers, pointersNeeded()) && hasChildren("Pbar", Pbar, 1);
}

void GermLaser::start() {
  if (sceneReady()) emptyFill();
}

void GermLaser::onPointerDown() {
  // Leaving: a grab must not stop the slide that ends the laser.
  if (isDone) return;
  GameObject& tool = gameObject();
  takeUp();
  tool.child(0).setActive(true);
  pickedUp();
  Gpointers->setActive(true);
}

void GermLaser::onPointerDrag() {
  if (isDone) return;
  GameObject& tool = gameObject();
  follow();
  Pbar->setActive(true);
  // Checked after follow, so in a scene that falls short the laser can still be dragged, but burns
  // nothing.
  if (!sceneReady() || count < 0 || count >= kGerms) return;
  GameObject& germ = germs->child(count);
  if (!germ.activeSelf() || !ToolModel::overlaps(tool.child(0), germ)) return;
  log("colliding");
  acted();
  overGerm();
  const Vec3 s = germ.localScale();
  // Tests the scale from before this event, so removal comes one event after the scale drops below
  // 0: a germ at 0.005 is set to -0.005 now and removed at the next overlap.
  if (s.x >= 0) {
    germ.setLocalScale({s.x - kRubStep, s.y - kRubStep, 0});
    fill().setLocalScale({1, fill().localScale().y + kRubStep, 1});
    return;
  }
  germ.setActive(false);
  // Each germ pops as it goes; the last one's burst follows with its own chime.
  ToolModel::playSound(gameObject(), AudioClip{kGermSound});
  if (count == kGerms - 1) {
    finish();
    return;
  }
  ++count;
  emptyFill();
  pointAtNext();
}

void GermLaser::finish() {
  GameObject& tool = gameObject();
  Pbar->setActive(false);
  // Set before the slides start: a later press would otherwise stop the laser's slide, and
  // onComplete hangs on its end.
  isDone = true;
  Droper->setActive(true);
  engine().destroy(*Gpointers);
  slideX(*Droper, EyeDropper::kHome.x, kLeaveSeconds);
  slideX(tool, kAsideX, kLeaveSeconds, &tool, "onComplete");
}

void GermLaser::onPointerUp() {
  if (isDone) return;
  GameObject& tool = gameObject();
  dropHome(kHome);
  tool.child(0).setActive(false);
  tool.child(1).setActive(false);
  Pbar->setActive(false);
  Gpointers->setActive(false);
  setOwnHint(true);
}

void GermLaser::onComplete() {
  burst().setActive(true);
  engine().destroy(*germs);
  engine().destroy(gameObject());
}

}  // namespace sw
