/*
 * Cools swellings one after another, shrinking the current one a little on each drag event that
 * touches it. The same step that shrinks the swelling raises the bar's fill, and count picks both
 * the swelling and its pointer. When a swelling is gone the bar empties and the next pointer
 * shows, or finish starts the exit after the last. isDone then blocks the pointer handlers until
 * onComplete removes what is left.
 */
#include "tools/DragIceBag.h"

#include "tools/GermLaser.h"
#include "platform/components/AudioSource.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"

namespace sw {

bool DragIceBag::sceneFacts() {
  return hasChildren("bumps", bumps, kSwellings) &&
         hasChildren("bumsPointers", bumsPointers, kSwellings) && hasChildren("Pbar", Pbar, 1);
}

void DragIceBag::start() {
  toRestHeight(kHome);
  // The fill grows along y, so a y scale of 0 is an empty bar.
  if (sceneReady()) fill().setLocalScale({1, 0, 0});
}

void DragIceBag::onPointerDown() {
  // Leaving: a grab must not stop the slide that ends the tool.
  if (isDone) return;
  GameObject& tool = gameObject();
  ToolModel::takeFromTweens(tool);
  grab();
  bumsPointers->setActive(true);
  turnTo(tool, 0, kTurnSeconds);
  ToolModel::hintOff(tool);
}

void DragIceBag::onPointerDrag() {
  if (isDone) return;
  GameObject& tool = gameObject();
  follow();
  Pbar->setActive(true);
  // count indexes both bumps and bumsPointers below, so it must stay from 0 to 2.
  if (!sceneReady() || count < 0 || count >= kSwellings) return;
  GameObject& swelling = bumps->child(count);
  if (!ToolModel::hits(tool, swelling.ref())) return;
  acted();
  setSound(tool, true);
  const Vec3 s = swelling.localScale();
  // A swelling that starts at scale 0.5 takes about 50 touching events and leaves the fill near
  // 0.5. Once the scale is below zero, the next touching event removes the swelling.
  if (s.x >= 0) {
    swelling.setLocalScale({s.x - kRubStep, s.y - kRubStep, 0});
    const Vec3 f = fill().localScale();
    fill().setLocalScale({1, f.y + kRubStep, 1});
    return;
  }
  swelling.setActive(false);
  if (count == kSwellings - 1) {
    finish();
    return;
  }
  // The source plays once as it is switched on; each bump gone crunches again.
  if (auto* a = tool.getComponent<AudioSource>()) a->play();
  if (auto* mesh = bumsPointers->child(count).getComponent<MeshRenderer>()) mesh->setEnabled(false);
  fill().setLocalScale({1, 0, 0});
  ++count;
  // count has just moved on and is at most 2 here, because the last swelling returned through
  // finish above.
  bumsPointers->child(count).setActive(true);
}

void DragIceBag::finish() {
  GameObject& tool = gameObject();
  // The bar and the sound are switched off here because onPointerUp returns at once when isDone is
  // set.
  Pbar->setActive(false);
  isDone = true;
  Lazer->setActive(true);
  // The pointers can go already: the handlers that use them check isDone first. The swellings stay
  // until onComplete.
  engine().destroy(*bumsPointers);
  setSound(tool, false);
  slideX(*Lazer, GermLaser::kHome.x, kSlideSeconds);
  slideX(tool, kAsideX, kSlideSeconds, &tool, "onComplete");
}

void DragIceBag::onPointerUp() {
  if (isDone) return;
  GameObject& tool = gameObject();
  dropHome(kHome);
  bumsPointers->setActive(false);
  setSound(tool, false);
  Pbar->setActive(false);
  turnTo(tool, kRestZ, kTurnSeconds);
  ToolModel::hintOn(tool);
}

void DragIceBag::onComplete() {
  Particles->setActive(true);
  engine().destroy(*bumps);
  engine().destroy(gameObject());
}

void DragIceBag::bind(Binder<DragIceBag>& b) {
  b.field("screenPoint", &DragIceBag::screenPoint);
  b.field("offset", &DragIceBag::offset);
  b.field("bumps", &DragIceBag::bumps);
  b.field("bumsPointers", &DragIceBag::bumsPointers);
  b.field("Lazer", &DragIceBag::Lazer);
  b.field("Particles", &DragIceBag::Particles);
  b.field("Pbar", &DragIceBag::Pbar);
  b.field("isDone", &DragIceBag::isDone);
  b.field("count", &DragIceBag::count);
  b.method("onComplete", &DragIceBag::onComplete);
}

SW_REGISTER_COMPONENT(DragIceBag);

}  // namespace sw
