/*
 * Cools every swelling the bag touches, in whatever order the player reaches them. Each drag event
 * goes through all of them, shrinks those that are hit and removes those already small enough.
 * count is a tally of finished swellings and not an index, so the pointer to hide is chosen by the
 * loop's own i. The third one calls finish, which sets isDone to stop both the loop and the
 * pointer handlers, and the end of the slide calls onComplete.
 */
#include "tools/DragIceBagM.h"

#include "tools/GermLaser.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"

namespace sw {

bool DragIceBagM::sceneFacts() {
  return hasChildren("bumps", bumps, kSwellings) &&
         hasChildren("bumsPointers", bumsPointers, kSwellings);
}

void DragIceBagM::start() { toRestHeight(kHome); }

void DragIceBagM::onPointerDown() {
  if (isDone) return;  // leaving: a grab must not stop the slide that ends the tool
  GameObject& tool = gameObject();
  ToolModel::takeFromTweens(tool);
  grab();
  bumsPointers->setActive(true);
  turnTo(tool, 0, kTurnSeconds);
  setOwnHint(false);
}

void DragIceBagM::onPointerDrag() {
  if (isDone) return;
  GameObject& tool = gameObject();
  follow();
  if (!sceneReady()) return;
  GameObject& all = *bumps;
  // Every swelling under the bag is cooled in the same event, until the last one is gone.
  for (int i = 0; i < all.childCount() && !isDone; ++i) {
    GameObject& swelling = all.child(i);
    if (!ToolModel::hits(tool, swelling.ref())) continue;
    acted();
    setSound(tool, true);
    const Vec3 s = swelling.localScale();
    // From scale 1 down to 0.4 in steps of 0.005 takes about 120 touching events; the next touch
    // after that removes the swelling.
    if (s.x > kGoneBelow) {
      swelling.setLocalScale({s.x - kRubStep, s.y - kRubStep, 0});
      continue;
    }
    swelling.setActive(false);
    // count is still the number finished before this one, so 2 means that this is the third.
    if (count == kSwellings - 1) {
      finish();
      // Goes back to the loop's condition, where isDone ends the pass before the destroyed
      // pointers could be used.
      continue;
    }
    if (i < bumsPointers->childCount())
      if (auto* mesh = bumsPointers->child(i).getComponent<MeshRenderer>()) mesh->setEnabled(false);
    ++count;
  }
}

void DragIceBagM::finish() {
  GameObject& tool = gameObject();
  // Set before the slides start, so that a finger still on the bag can no longer move it or turn
  // its sound back on.
  isDone = true;
  Lazer->setActive(true);
  engine().destroy(*bumsPointers);
  setSound(tool, false);
  slideX(*Lazer, GermLaser::kHome.x, kSlideSeconds);
  restartBurst(*StarParticles);
  slideX(tool, kAsideX, kSlideSeconds, &tool, "onComplete");
}

void DragIceBagM::onPointerUp() {
  if (isDone) return;
  GameObject& tool = gameObject();
  dropHome(kHome);
  bumsPointers->setActive(false);
  setSound(tool, false);
  turnTo(tool, kRestZ, kTurnSeconds);
  setOwnHint(true);
}

void DragIceBagM::onComplete() {
  engine().destroy(*bumps);
  engine().destroy(gameObject());
}

void DragIceBagM::bind(Binder<DragIceBagM>& b) {
  b.field("screenPoint", &DragIceBagM::screenPoint);
  b.field("offset", &DragIceBagM::offset);
  b.field("bumps", &DragIceBagM::bumps);
  b.field("bumsPointers", &DragIceBagM::bumsPointers);
  b.field("StarParticles", &DragIceBagM::StarParticles);
  b.field("Lazer", &DragIceBagM::Lazer);
  b.field("isDone", &DragIceBagM::isDone);
  b.field("count", &DragIceBagM::count);
  b.method("onComplete", &DragIceBagM::onComplete);
}

SW_REGISTER_COMPONENT(DragIceBagM);

}  // namespace sw
