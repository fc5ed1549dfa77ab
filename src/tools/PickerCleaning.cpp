/*
 * Carries items to the tray one at a time, with the colliders as the state. start opens the first
 * item; a lift closes that item's collider and swaps the empty picker for the loaded one, and a
 * drop shows the matching tray child and opens the next item. Each drop sends the picker home and
 * latches the drag, so the next lift needs a new pick-up; the third drop hides the picker and
 * brings in the next objects.
 */
#include "tools/PickerCleaning.h"

#include "effects/ScaleTo.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

void PickerCleaning::slideTray(float x) {
  engine().tweens().start(*Tray, linearTween(TweenKind::MoveTo, {x, 0, 0}, AxisX, 0.7f));
}

void PickerCleaning::scaleEmptyPicker(float s) {
  engine().tweens().start(gameObject().child(0),
                          linearTween(TweenKind::ScaleTo, {s, s, 0}, AxisXY, 0.5f));
}

void PickerCleaning::start() { ToolModel::box(*PickerStuff1).setEnabled(true); }

void PickerCleaning::onPointerDown() {
  slideTray(kTrayInX);
  isDragging = false;
  scaleEmptyPicker(1);
  grab();
  setOwnHint(false);
}

void PickerCleaning::onPointerDrag() {
  if (isDragging) return;
  GameObject& tool = gameObject();
  follow();

  const ObjectRef items[3] = {PickerStuff1, PickerStuff2, PickerStuff3};
  for (int i = 0; i < 3; ++i) {
    GameObject& item = *items[i];
    BoxCollider& itemBox = ToolModel::box(item);
    // An item whose collider is off is skipped: that keeps a lifted item from being lifted again
    // and a later one waiting for the drop that opens it.
    if (!itemBox.enabled() || !ToolModel::overlaps(tool, item)) continue;
    acted();
    ToolModel::setSound(tool, true);
    tool.child(0).setActive(false);
    tool.child(1).setActive(true);
    itemBox.setEnabled(false);
    item.setActive(false);
    // Opens the tray test below. The third lift needs no such step, as nothing here turns this
    // collider off again.
    if (i < 2) ToolModel::box(tool.child(1)).setEnabled(true);
    // Item 0 leaves count at its initial 0; lifting item 1 makes it 1 and item 2 makes it 2, which
    // picks the tray child and the branch after the drop.
    if (i > 0) count = i;
  }

  // Child 1's collider stays on from the first lift: over the tray the last drop repeats.
  if (!ToolModel::box(tool.child(1)).enabled() || !ToolModel::overlaps(tool, *Tray)) return;
  ToolModel::setSound(tool, false);
  acted();
  Tray->child(count).setActive(true);
  tool.child(0).setActive(true);
  tool.child(1).setActive(false);
  if (count == 0) {
    ToolModel::box(*PickerStuff2).setEnabled(true);
  } else if (count == 1) {
    ToolModel::box(*PickerStuff3).setEnabled(true);
  } else if (count == 2) {
    StarParticles->setActive(true);
    tool.setActive(false);
    GameObject& next = *IceCubes;
    next.setActive(true);
    engine().tweens().start(next, linearTween(TweenKind::MoveTo, {kIceCubesX, 0, 0}, AxisX, 3));
    slideTray(kTrayOutX);
  }
  ToolModel::box(tool).setEnabled(true);
  // Ends this drag, since follow() on the next event would take the picker away from home again.
  isDragging = true;
  ToolModel::returnHome(tool, kHome);
  scaleEmptyPicker(0.7f);
}

// A release with an item in hand keeps child 1 shown and count as it is, so the next pick-up
// carries on to the tray.
void PickerCleaning::onPointerUp() {
  GameObject& tool = gameObject();
  ToolModel::setSound(tool, false);
  dropHome(kHome, Back::AtOnce);
  slideTray(kTrayOutX);
  if (!IsDone) scaleEmptyPicker(0.7f);
  setOwnHint(true);
}

void PickerCleaning::bind(Binder<PickerCleaning>& b) {
  b.field("StarParticles", &PickerCleaning::StarParticles);
  b.field("IceCubes", &PickerCleaning::IceCubes);
  b.field("Tray", &PickerCleaning::Tray);
  b.field("PickerStuff1", &PickerCleaning::PickerStuff1);
  b.field("PickerStuff2", &PickerCleaning::PickerStuff2);
  b.field("PickerStuff3", &PickerCleaning::PickerStuff3);
  b.field("ScreenPoint", &PickerCleaning::screenPoint);
  b.field("Offset", &PickerCleaning::offset);
  b.field("IsDone", &PickerCleaning::IsDone);
  b.field("count", &PickerCleaning::count);
  b.field("isDragging", &PickerCleaning::isDragging);
}

SW_REGISTER_COMPONENT(PickerCleaning);

}  // namespace sw
