#include "tools/SurgicalPicker.h"

#include <string>

#include "platform/core/Engine.h"

namespace sw {

bool SurgicalPicker::sceneFacts() {
  if (!hasChildren("Pins", Pins, 1)) return false;
  GameObject& pins = *Pins;
  if (!hasChildren("Tray", Tray, pins.childCount())) return false;
  // A pin that is not there at the start can never be taken, so the tray never fills.
  for (int k = 0; k < pins.childCount(); ++k) {
    if (pins.child(k).activeSelf()) continue;
    log(className() + " on \"" + gameObject().name() + "\": pin " + std::to_string(k) +
        " is inactive from the start; the tool will not finish");
    return false;
  }
  return extraSceneFacts();
}

void SurgicalPicker::start() { sceneReady(); }

void SurgicalPicker::onPointerDown() {
  if (isDone) return;
  GameObject& tool = gameObject();
  const Poses p = poses();
  turnTo(tool, p.pickUpZ, kTurnSeconds);
  heldMarker().setActive(true);
  takeUp();
  slideX(*Tray, p.trayInX, kTraySeconds);
}

// No latch: one drag event may take a pin and drop it, when the tip covers pin and tray.
void SurgicalPicker::onPointerDrag() {
  if (isDone) return;
  follow();
  if (!sceneReady()) return;
  GameObject& tip = *pickerCollider;
  GameObject& pins = *Pins;
  for (int k = 0; k < pins.childCount(); ++k) {
    GameObject& pin = pins.child(k);
    if (holdingPin() || !pin.activeSelf()) {
      // The indices after the last drop would find the tray again: stop at the finish.
      if (ToolModel::overlaps(tip, *Tray) && drop()) return;
    } else if (ToolModel::overlaps(tip, pin)) {
      take(pin, k);
    }
  }
}

void SurgicalPicker::take(GameObject& pin, int k) {
  pin.setActive(false);
  PickerAfterPick->setActive(true);
  held_ = k;
  count += 1;
  tookPin(k);
  ToolModel::playSound(gameObject(), AudioClip{kPickSound});
  showOwnPicture(gameObject(), false);
}

bool SurgicalPicker::drop() {
  Tray->child(count - 1).setActive(true);
  // Called again on every event over the tray once a piece lies there: heard once, as it lands.
  if (held_ >= 0) {
    ToolModel::playSound(*Tray, AudioClip{kInTraySound});
    acted();
  }
  PickerAfterPick->setActive(false);
  held_ = -1;
  const bool last = count == Pins->childCount();
  if (last) {
    isDone = true;
    onComplete();
  }
  showOwnPicture(gameObject(), true);
  return last;
}

void SurgicalPicker::onPointerUp() {
  if (isDone) return;
  GameObject& tool = gameObject();
  const Poses p = poses();
  heldMarker().setActive(false);
  const bool carrying = holdingPin();
  if (carrying) putBack();
  if (p.restScale > 0) tool.setLocalScale({p.restScale, p.restScale, p.restScale});
  turnTo(tool, p.releaseZ, kTurnSeconds);
  // A piece carried off and put back is a drop that did nothing, whatever came before it.
  if (carrying) missed(tool, p.home);
  else dropHome(p.home);
  setOwnHint(true);
  slideX(*Tray, kTrayOutX, kTraySeconds);
}

void SurgicalPicker::putBack() {
  PickerAfterPick->setActive(false);
  if (held_ >= 0 && held_ < Pins->childCount()) {
    Pins->child(held_).setActive(true);
    count -= 1;
    putBackPin(held_);
  }
  held_ = -1;
  showOwnPicture(gameObject(), true);
}

void SurgicalPicker::slideOutFor(GameObject& next, float nextX) {
  slideX(*Tray, kSlideOutX, kSlideSeconds);
  handOver(next, nextX, kSlideSeconds, kSlideSeconds);
}

void SurgicalPicker::DestroyObect() {
  engine().destroy(*Tray);
  engine().destroy(gameObject());
}

}  // namespace sw
