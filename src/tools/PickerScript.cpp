/*
 * Holds the picker_steps helpers, which PickerDrag uses too, and a component that takes cotton,
 * dips it and rubs an area. The stages are chained through box colliders: pickCotton closes the
 * cotton and opens the bottle, then AfterDip closes the bottle and opens the area. Here rubbing
 * makes the area more opaque, and that opacity, not the bar, decides the end. IsDone records that
 * the dip is over and selects the place a release returns to.
 */
#include "tools/PickerScript.h"

#include <string>

#include "platform/components/AnimationPlayer.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

namespace picker_steps {

GameObject& fill(const ObjectRef& pbar) { return pbar->child(0); }

void emptyBar(const ObjectRef& pbar) { fill(pbar).setLocalScale({1, 0, 1}); }

// Pausing works per tween kind, so this walks them all; it relies on the kinds being numbered from
// 0 up to Count.
void freezeTweens(GameObject& object, bool frozen) {
  TweenManager& tweens = object.engine().tweens();
  for (int k = 0; k < static_cast<int>(TweenKind::Count); ++k) {
    if (frozen) tweens.pause(object, static_cast<TweenKind>(k));
    else tweens.resume(object, static_cast<TweenKind>(k));
  }
}

void pulseCotton(GameObject& cotton) {
  cotton.engine().tweens().start(cotton, withLoop(linearTween(TweenKind::ScaleTo, {0.9f, 0.9f, 0}, AxisXY, 0.5f), LoopMode::PingPong));
  // A pulse frozen at the last release is the same request, which the tweens keep as it is:
  // let it run again, so the cotton pulses at every pick-up.
  freezeTweens(cotton, false);
}

// The enabled box says the stage is due, the overlap that the tool has reached it; a closed stage
// skips the overlap test.
bool stageOpen(const GameObject& tool, GameObject& zone) {
  return ToolModel::box(zone).enabled() && ToolModel::overlaps(tool, zone);
}

// Takes effect once, because it disables the very box it tests. Enabling the bottle's box only
// here is what puts the cotton before the dip.
void pickCotton(GameObject& tool, GameObject& cotton, GameObject& bottle) {
  if (!stageOpen(tool, cotton)) return;
  tool.child(0).setActive(false);
  tool.child(1).setActive(true);
  ToolModel::box(cotton).setEnabled(false);
  cotton.setActive(false);
  ToolModel::box(bottle).setEnabled(true);
}

// In single precision, as the measure is kept: from 0 this holds at the 100th step of 0.01.
bool rubFinished(float value) { return static_cast<int>(value + 0.01f) == 1; }

// A missing sprite is reported by object name, so setWhite and opacity need no null check.
static SpriteRenderer& spriteOf(GameObject& o) {
  auto* s = o.getComponent<SpriteRenderer>();
  if (!s) throw MissingReference("\"" + o.name() + "\" has no SpriteRenderer");
  return *s;
}

// Replaces the whole colour, so a tint set in the scene is lost at the first call.
void setWhite(GameObject& sprite, float alpha) { spriteOf(sprite).color = Color{1, 1, 1, alpha}; }
float opacity(GameObject& sprite) { return spriteOf(sprite).color.a; }

}  // namespace picker_steps

using namespace picker_steps;

void PickerScript::start() {
  GameObject& mask = *Mask;
  auto* sprite = mask.getComponent<SpriteRenderer>();
  // Thrown before the bar is emptied, so a Mask without a sprite leaves the bar as the scene had
  // it.
  if (!sprite) throw MissingReference("\"" + mask.name() + "\" has no SpriteRenderer");
  sprite->sortingOrder = 0;
  emptyBar(Pbar);
}

void PickerScript::onPointerDown() {
  GameObject& tool = gameObject();
  engine().tweens().start(tool.child(2), linearTween(TweenKind::ScaleTo, {1, 1, 0}, AxisXY, 0.5f));
  // Tweens on child 0 stand still while the picker is held; the release resumes them.
  freezeTweens(tool.child(0), true);
  model_.pickUp(tool, ScreenPoint, Offset);
  pulseCotton(*Cotton);
}

void PickerScript::onPointerDrag() {
  GameObject& tool = gameObject();
  model_.follow(tool, Offset);

  pickCotton(tool, *Cotton, *Bottel);

  // One dip however long the picker stays over the bottle: AfterDip is pending meanwhile.
  if (stageOpen(tool, *Bottel) && !isInvoking("AfterDip")) {
    auto* anim = tool.getComponent<AnimationPlayer>();
    if (!anim) throw MissingReference("\"" + tool.name() + "\" has no AnimationPlayer");
    anim->setEnabled(true);
    invoke("AfterDip", kDipSeconds);
  }

  GameObject& area = *CottonEffect;
  if (stageOpen(tool, area)) {
    ToolModel::setSound(tool, true);
    log("HIII");
    // Opposite in direction to PickerDrag: an area at 0.30 goes to 0.31.
    const float alpha = opacity(area) + kRubStep;
    setWhite(area, alpha);
    DetolPoint->setActive(false);
    GameObject& bar = fill(Pbar);
    bar.setLocalScale({1, bar.localScale().y + kRubStep, 1});
    // Bar and opacity rise by the same step but end together only if the area starts at alpha 0.
    // From 0.2 the end comes after about 80 steps, with the bar near 0.8.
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

// Called by name when the dip time is over. It stops the animation, then resets the pose, swaps
// child 1 for child 2 and opens the rubbing stage.
void PickerScript::AfterDip() {
  GameObject& tool = gameObject();
  auto* anim = tool.getComponent<AnimationPlayer>();
  if (!anim) throw MissingReference("\"" + tool.name() + "\" has no AnimationPlayer");
  anim->setEnabled(false);
  tool.setPosition(kHomeAfterDip);
  TweenManager& tweens = engine().tweens();
  tweens.start(tool, linearTween(TweenKind::RotateTo, {0, 0, 0}, AxisZ, 0));
  tool.child(1).setActive(false);
  GameObject& soaked = tool.child(2);
  soaked.setActive(true);
  // Duration 0 with the same 0.8 that a release returns to; a pick-up then grows the child to 1.
  tweens.start(soaked, linearTween(TweenKind::ScaleTo, {0.8f, 0.8f, 0}, AxisXY, 0));
  Bottel->setActive(false);
  ToolModel::box(*CottonEffect).setEnabled(true);
  // With no call pending any more, this box is what keeps the picker from dipping again.
  ToolModel::box(*Bottel).setEnabled(false);
  IsDone = true;
  CottonEffect->setActive(true);
  DetolPoint->setActive(true);
  Pbar->setActive(true);
}

// Also acts while a dip is running: IsDone is still false then, so the picker goes to kHome, and
// AfterDip, which is not cancelled here, later places it at kHomeAfterDip.
void PickerScript::onPointerUp() {
  GameObject& tool = gameObject();
  ToolModel::setSound(tool, false);
  // Pauses the pulse without removing it; pulseCotton resumes it at the next pick-up.
  freezeTweens(*Cotton, true);
  freezeTweens(tool.child(0), false);
  if (!IsDone) {
    ToolModel::returnHome(tool, kHome);
  } else {
    engine().tweens().start(tool.child(2), linearTween(TweenKind::ScaleTo, {0.8f, 0.8f, 0}, AxisXY, 0.5f));
    ToolModel::returnHome(tool, kHomeAfterDip);
  }
}

void PickerScript::bind(Binder<PickerScript>& b) {
  b.field("StarParticles", &PickerScript::StarParticles);
  b.field("Mask", &PickerScript::Mask);
  b.field("Pbar", &PickerScript::Pbar);
  b.field("DetolPoint", &PickerScript::DetolPoint);
  b.field("ScreenPoint", &PickerScript::ScreenPoint);
  b.field("Offset", &PickerScript::Offset);
  b.field("Cotton", &PickerScript::Cotton);
  b.field("Bottel", &PickerScript::Bottel);
  b.field("CottonEffect", &PickerScript::CottonEffect);
  b.field("Injection", &PickerScript::Injection);
  b.field("isDragging", &PickerScript::isDragging);
  b.field("IsDone", &PickerScript::IsDone);
  // invoke and isInvoking use this same string, so a rename has to change all of them together.
  b.method("AfterDip", &PickerScript::AfterDip);
}

SW_REGISTER_COMPONENT(PickerScript);

}  // namespace sw
