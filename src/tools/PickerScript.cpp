/*
 * Turns drag events into cotton, dip and rub steps, with a timed call in the middle. onPointerDrag
 * tests the zones in that order; the bottle starts the animation and schedules AfterDip, which
 * swaps the picker's children, sets IsDone and opens the rubbed area. After that, each event over
 * the area adds opacity and bar height together, and the finish hides the tool and slides in the
 * next.
 */
#include "tools/PickerScript.h"

#include <string>

#include "platform/components/AnimationPlayer.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

void PickerScript::start() {
  part<SpriteRenderer>(*Mask).sortingOrder = 0;
  emptyBar(Pbar);
}

void PickerScript::onPointerDown() {
  GameObject& tool = gameObject();
  engine().tweens().start(tool.child(2), linearTween(TweenKind::ScaleTo, {1, 1, 0}, AxisXY, 0.5f));
  // The tweens of child 0 are held while the picker is in hand; onPointerUp lets them run again.
  freezeTweens(tool.child(0), true);
  grab();
  pulseCotton(*Cotton);
}

void PickerScript::onPointerDrag() {
  GameObject& tool = gameObject();
  follow();

  if (stageOpen(tool, *Cotton)) acted();
  pickCotton(tool, *Cotton, *Bottel);

  // One dip however long the picker stays over the bottle: AfterDip is pending meanwhile.
  if (stageOpen(tool, *Bottel) && !isInvoking("AfterDip")) {
    acted();
    part<AnimationPlayer>(tool).setEnabled(true);
    // Dragging goes on during these 5 s. A release meanwhile still finds IsDone false and heads
    // for kHome; AfterDip then puts the picker at kHomeAfterDip.
    invoke("AfterDip", kDipSeconds);
  }

  GameObject& area = *CottonEffect;
  if (stageOpen(tool, area)) {
    acted();
    ToolModel::setSound(tool, true);
    log("HIII");
    const float alpha = opacity(area) + kRubStep;
    setWhite(area, alpha);
    DetolPoint->setActive(false);
    GameObject& bar = fill(Pbar);
    bar.setLocalScale({1, bar.localScale().y + kRubStep, 1});
    // Reads the opacity back after setWhite, so this event's own step counts. An opacity of 0.42
    // becomes 0.43, and that value decides the end; the bar only mirrors it.
    if (rubFinished(opacity(area))) {
      tool.setActive(false);
      GameObject& next = *Injection;
      next.setActive(true);
      engine().tweens().start(next, linearTween(TweenKind::MoveTo, {kInjectionX, 0, 0}, AxisX, 0.7f));
      Pbar->setActive(false);
      StarParticles->setActive(true);
    }
  }
}

void PickerScript::AfterDip() {
  GameObject& tool = gameObject();
  part<AnimationPlayer>(tool).setEnabled(false);
  tool.setPosition(kHomeAfterDip);
  TweenManager& tweens = engine().tweens();
  tweens.start(tool, linearTween(TweenKind::RotateTo, {0, 0, 0}, AxisZ, 0));
  tool.child(1).setActive(false);
  GameObject& soaked = tool.child(2);
  soaked.setActive(true);
  // The resting size, given in zero seconds: the same 0.8 that a release tweens to, while a
  // pick-up tweens to 1.
  tweens.start(soaked, linearTween(TweenKind::ScaleTo, {0.8f, 0.8f, 0}, AxisXY, 0));
  Bottel->setActive(false);
  ToolModel::box(*CottonEffect).setEnabled(true);
  // Closes the dip stage, because isInvoking stops blocking it once this call is no longer
  // pending.
  ToolModel::box(*Bottel).setEnabled(false);
  IsDone = true;
  CottonEffect->setActive(true);
  DetolPoint->setActive(true);
  Pbar->setActive(true);
}

void PickerScript::onPointerUp() {
  GameObject& tool = gameObject();
  ToolModel::setSound(tool, false);
  // Holds the pulse that onPointerDown started on the cotton, so it runs only while the picker is
  // in hand.
  freezeTweens(*Cotton, true);
  freezeTweens(tool.child(0), false);
  if (!IsDone) {
    dropHome(kHome, Back::AtOnce);
  } else {
    engine().tweens().start(tool.child(2), linearTween(TweenKind::ScaleTo, {0.8f, 0.8f, 0}, AxisXY, 0.5f));
    dropHome(kHomeAfterDip, Back::AtOnce);
  }
}

void PickerScript::bind(Binder<PickerScript>& b) {
  b.field("StarParticles", &PickerScript::StarParticles);
  b.field("Mask", &PickerScript::Mask);
  b.field("Pbar", &PickerScript::Pbar);
  b.field("DetolPoint", &PickerScript::DetolPoint);
  b.field("ScreenPoint", &PickerScript::screenPoint);
  b.field("Offset", &PickerScript::offset);
  b.field("Cotton", &PickerScript::Cotton);
  b.field("Bottel", &PickerScript::Bottel);
  b.field("CottonEffect", &PickerScript::CottonEffect);
  b.field("Injection", &PickerScript::Injection);
  b.field("isDragging", &PickerScript::isDragging);
  b.field("IsDone", &PickerScript::IsDone);
  b.method("AfterDip", &PickerScript::AfterDip);
}

SW_REGISTER_COMPONENT(PickerScript);

}  // namespace sw
