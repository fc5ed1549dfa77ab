/*
 * Carries the strip from pick-up to its one hit, which swaps it for the bandage pictures, or back
 * to its rest place and angle on a release without a hit. All three handlers stop at the same
 * flag.
 */
#include "tools/DragBandage.h"

#include "platform/core/Engine.h"

namespace sw {

void DragBandage::onPointerDown() {
  if (applied_) return;
  GameObject& tool = gameObject();
  ToolModel::takeFromTweens(tool);
  grab();
  turnTo(tool, 0, kTurnSeconds);
  Pointer->setActive(true);
  ToolModel::hintOff(tool);
}

void DragBandage::onPointerDrag() {
  if (applied_) return;
  GameObject& tool = gameObject();
  follow();
  if (!ToolModel::hits(tool, Pointer)) return;
  // Set before anything is destroyed: a release can still arrive in this frame, and onPointerUp
  // would otherwise send home a strip that is on its way out and touch the destroyed pointer.
  applied_ = true;
  engine().destroy(*Pointer);
  SmallBandage->setActive(true);
  BandageApply->setActive(true);
  slideX(*SmallBandage, 0, kSlideSeconds);
  Particles->setActive(true);
  engine().destroy(tool);
}

void DragBandage::onPointerUp() {
  if (applied_) return;
  GameObject& tool = gameObject();
  dropHome(kHome);
  turnTo(tool, kRestZ, kTurnSeconds);
  Pointer->setActive(false);
  ToolModel::hintOn(tool);
}

void DragBandage::bind(Binder<DragBandage>& b) {
  b.field("screenPoint", &DragBandage::screenPoint);
  b.field("offset", &DragBandage::offset);
  b.field("Pointer", &DragBandage::Pointer);
  b.field("BandageApply", &DragBandage::BandageApply);
  b.field("SmallBandage", &DragBandage::SmallBandage);
  b.field("Particles", &DragBandage::Particles);
}

SW_REGISTER_COMPONENT(DragBandage);

}  // namespace sw
