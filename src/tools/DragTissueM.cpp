/*
 * Handles the press, the release and the finished spots of a tissue that is rubbed over two spots
 * in turn. Each finished spot goes through nextOfTwoSpots with `count`, and only a true answer
 * ends the chain by setting isDone and running onComplete. From then on isDone turns presses and
 * releases away.
 */
#include "tools/DragTissueM.h"

#include "platform/core/Engine.h"

namespace sw {

bool DragTissueM::sceneFacts() {
  return hasChildren("Water", Water, kSpots) && hasChildren("Pointers", Pointers, kSpots);
}

void DragTissueM::onPointerDown() {
  if (isDone) return;
  holdInHand(*TissueAfterPick, *Pointers);
}

void DragTissueM::onPointerUp() {
  if (isDone) return;
  putBack(*TissueAfterPick, *Pointers, kHome);
}

void DragTissueM::spotClean() {
  if (!nextOfTwoSpots(*Pointers, count)) return;
  // Set before onComplete starts the leaving steps, so a press or release during them can't pick
  // the tissue up or send it home.
  isDone = true;
  onComplete();
}

void DragTissueM::onComplete() {
  engine().destroy(*Water);
  leaveFor(*CottonBud, *StarParticles);
  hideBar();
}

void DragTissueM::bind(Binder<DragTissueM>& b) {
  b.field("screenPoint", &DragTissueM::screenPoint);
  b.field("offset", &DragTissueM::offset);
  b.field("Water", &DragTissueM::Water);
  b.field("CottonBud", &DragTissueM::CottonBud);
  b.field("TissueAfterPick", &DragTissueM::TissueAfterPick);
  b.field("StarParticles", &DragTissueM::StarParticles);
  b.field("Pointers", &DragTissueM::Pointers);
  b.field("Pbar", &DragTissueM::Pbar);
  b.field("count", &DragTissueM::count);
  b.field("isDone", &DragTissueM::isDone);
  b.method("onComplete", &DragTissueM::onComplete);
  b.method("DestroyObect", &DragTissueM::DestroyObect);
}

SW_REGISTER_COMPONENT(DragTissueM);

}  // namespace sw
