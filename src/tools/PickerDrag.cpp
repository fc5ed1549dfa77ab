/*
 * Takes cotton through a dip and then rubs with it, testing three zones on each drag event. The
 * dip starts an animation and a delayed AfterDip, which swaps the picker's children, moves the
 * resting place and opens the rubbed area. IsDone separates the two halves: it decides where a
 * release sends the picker and whether a pick-up shows the bar. Rubbing raises the bar until
 * rubFinished accepts it; then the tool hides itself and brings in the next one.
 */
#include "tools/PickerDrag.h"

#include "effects/ScaleTo.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

void PickerDrag::start() { emptyBar(Pbar); }

void PickerDrag::onPointerDown() {
  GameObject& tool = gameObject();
  if (IsDone) Pbar->setActive(true);
  tool.child(2).setLocalScale({1, 1, 1});
  pulseCotton(*Cotton);
  setOwnHint(false);
  grab();
}

void PickerDrag::onPointerDrag() {
  GameObject& tool = gameObject();
  follow();

  if (stageOpen(tool, *Cotton)) acted();
  pickCotton(tool, *Cotton, *Bottel);

  // The picker can stay over the bottle for many drag events; the pending call keeps them from
  // starting another dip.
  if (stageOpen(tool, *Bottel) && !isInvoking("AfterDip")) {
    acted();
    part<AnimationPlayer>(tool).setEnabled(true);
    setOwnHint(false);
    // Set before the wait, so a release in those 3 s can't send the picker home in the middle of
    // the animation. AfterDip clears it and makes that return itself.
    isMouseUp = true;
    invoke("AfterDip", kDipSeconds);
  }

  GameObject& area = *CottonEffect;
  if (stageOpen(tool, area)) {
    acted();
    ToolModel::setSound(tool, true);
    setWhite(area, opacity(area) - kRubStep);
    DetolPoint->setActive(false);
    GameObject& bar = fill(Pbar);
    bar.setLocalScale({1, bar.localScale().y + kRubStep, 1});
    // The bar decides the end, not the opacity: one event takes a fill of 0.40 to 0.41 and an
    // opacity of 0.60 to 0.59, but the fill is what gets tested.
    if (rubFinished(bar.localScale().y)) {
      StarParticles->setActive(true);
      tool.setActive(false);
      Pbar->setActive(false);
      area.setActive(false);
      if (GameObject* next = PerfumeBottel.get()) {
        next->setActive(true);
        engine().tweens().start(*next, linearTween(TweenKind::MoveTo, {kNextToolX, 0, 0}, AxisX, 0.7f));
      }
    }
  }
}

void PickerDrag::AfterDip() {
  GameObject& tool = gameObject();
  IsDone = true;
  isMouseUp = false;
  part<AnimationPlayer>(tool).setEnabled(false);
  tool.child(1).setActive(false);
  tool.child(2).setActive(true);
  Cotton->setActive(false);
  GameObject& bottle = *Bottel;
  bottle.setActive(false);
  // Once this call has run it is no longer pending, so the closed collider is what stops a second
  // dip.
  ToolModel::box(bottle).setEnabled(false);
  engine().tweens().start(tool, linearTween(TweenKind::RotateTo, {0, 0, 0}, AxisZ, 0));
  ToolModel::returnHome(tool, kHomeAfterDip);
  Pbar->setActive(true);
  DetolPoint->setActive(true);
  ToolModel::box(*CottonEffect).setEnabled(true);
  setOwnHint(true);
}

void PickerDrag::onPointerUp() {
  if (isMouseUp) return;  // the dip animation has the picker
  GameObject& tool = gameObject();
  ToolModel::setSound(tool, false);
  if (!IsDone) {
    dropHome(kHome, Back::AtOnce);
    setOwnHint(true);
    return;
  }
  tool.child(2).setLocalScale({0.8f, 0.8f, 0.8f});
  dropHome(kHomeAfterDip, Back::AtOnce);
  // Hidden between rubs with its fill height untouched, so the progress is still there when the
  // next pick-up shows it.
  Pbar->setActive(false);
  DetolPoint->setActive(true);
  setOwnHint(true);
}

void PickerDrag::bind(Binder<PickerDrag>& b) {
  b.field("StarParticles", &PickerDrag::StarParticles);
  b.field("DetolPoint", &PickerDrag::DetolPoint);
  b.field("PerfumeBottel", &PickerDrag::PerfumeBottel);
  b.field("Pbar", &PickerDrag::Pbar);
  b.field("ScreenPoint", &PickerDrag::screenPoint);
  b.field("Offset", &PickerDrag::offset);
  b.field("IsDone", &PickerDrag::IsDone);
  b.field("isDragging", &PickerDrag::isDragging);
  b.field("Cotton", &PickerDrag::Cotton);
  b.field("Bottel", &PickerDrag::Bottel);
  b.field("CottonEffect", &PickerDrag::CottonEffect);
  b.field("isMouseUp", &PickerDrag::isMouseUp);
  b.method("AfterDip", &PickerDrag::AfterDip);
}

SW_REGISTER_COMPONENT(PickerDrag);

}  // namespace sw
