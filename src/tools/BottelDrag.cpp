#include "tools/BottelDrag.h"

#include "effects/ScaleTo.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

void BottelDrag::start() { emptyBar(Pbar); }

void BottelDrag::onPointerDown() {
  GameObject& tool = gameObject();
  SprayPoint->setActive(true);
  Pbar->setActive(true);
  DrayerParticles->setActive(true);
  tool.setLocalScale({1, 1, 1});
  tool.setLocalRotation(Quat::fromEulerDeg({0, 0, 25}));
  grab();
  setOwnHint(false);
}

// No latch: every drag event over the spot is a rub step, however still the finger is.
void BottelDrag::onPointerDrag() {
  GameObject& tool = gameObject();
  follow();
  if (!ToolModel::overlaps(tool, *SprayPoint)) return;
  acted();
  ToolModel::setSound(tool, true);
  GameObject& wound = *WoundOnHand;
  setWhite(wound, opacity(wound) - kRubStep);
  GameObject& bar = fill(Pbar);
  const Vec3 s = bar.localScale();
  bar.setLocalScale({s.x, s.y + kRubStep, s.z});
  if (!rubFinished(bar.localScale().y)) return;
  tool.setActive(false);
  Pbar->setActive(false);
  SprayPoint->setActive(false);
  // The spray goes with its hiss; the clean skin chimes that the step is done.
  ToolModel::playSound(wound, AudioClip{kDoneSound});
  GameObject& picker = *Picker;
  picker.setActive(true);
  engine().tweens().start(picker, linearTween(TweenKind::MoveTo, {kPickerX, 0, 0}, AxisX, 0.7f));
}

// The progress bar stays up: the next pick-up carries on from where the rubbing stopped.
void BottelDrag::onPointerUp() {
  GameObject& tool = gameObject();
  ToolModel::setSound(tool, false);
  SprayPoint->setActive(false);
  DrayerParticles->setActive(false);
  tool.setLocalScale({0.8f, 0.8f, 0.8f});
  tool.setLocalRotation(Quat{});
  dropHome(kHome, Back::AtOnce);
  setOwnHint(true);
}

void BottelDrag::bind(Binder<BottelDrag>& b) {
  b.field("Picker", &BottelDrag::Picker);
  b.field("Pbar", &BottelDrag::Pbar);
  b.field("SprayPoint", &BottelDrag::SprayPoint);
  b.field("DrayerParticles", &BottelDrag::DrayerParticles);
  b.field("WoundOnHand", &BottelDrag::WoundOnHand);
  b.field("ScreenPoint", &BottelDrag::screenPoint);
  b.field("Offset", &BottelDrag::offset);
  b.field("IsDone", &BottelDrag::IsDone);
  b.field("isDragging", &BottelDrag::isDragging);
}

SW_REGISTER_COMPONENT(BottelDrag);

}  // namespace sw
