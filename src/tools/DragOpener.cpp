/*
 * Runs a tool that must be dragged onto its pointer twice, with count telling the uses apart. A
 * hit is found while dragging, not on release; it sets both flags, shows the retractor of that use
 * and starts a move whose callback carries on. After the first use OpenDrag unlocks the tool and
 * raises count; after the second, OpenSkin and then onComplete finish the chain and the tool stays
 * locked.
 */
#include "tools/DragOpener.h"

#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"

namespace sw {

// The drag indexes children 0 and 1 as count - 1, so both must be there before a hit counts.
bool DragOpener::sceneFacts() {
  return hasChildren("Retracters", Retracters, 2);
}

void DragOpener::start() {
  toRestHeight(kHome);
  sceneReady();
}

void DragOpener::onPointerDown() {
  // iscollide stays set from a hit until OpenDrag, so the tool can't be picked up while it travels
  // home.
  if (iscollide) return;
  GameObject& tool = gameObject();
  isDrag = false;
  takeUp();
  engine().tweens().start(tool, outExpo(TweenKind::ScaleTo, {1, 1, 0}, AxisXY, 0.3f));
  if (count == 2) {
    turnTo(tool, -90, 0.1f);
    Pointer->setPosition(kSecondPointer);
  } else if (count == 1) {
    turnTo(tool, 90, 0.1f);
  }
  Pointer->setActive(true);
}

void DragOpener::onPointerUp() {
  // After a hit the tween started there moves the tool; a release must not send it home as a miss.
  if (isDrag) return;
  GameObject& tool = gameObject();
  turnTo(tool, 0, 0.1f);
  if (hasActed()) engine().tweens().start(tool, outExpo(TweenKind::MoveTo, kHome, AxisXY, 0.3f));
  else missed(tool, kHome);
  setOwnHint(true);
  Pointer->setActive(false);
}

void DragOpener::onPointerDrag() {
  if (isDrag) return;
  GameObject& tool = gameObject();
  follow();
  if (!sceneReady() || !ToolModel::hits(tool, Pointer)) return;
  tool.setPosition(kHitAt);
  turnTo(tool, 0, 0.1f);
  isDrag = true;
  acted();
  iscollide = true;
  Pointer->setActive(false);
  Retracters->child(count - 1).setActive(true);
  TweenManager& tweens = engine().tweens();
  if (count == 1) {
    tweens.start(tool, withCallback(outExpo(TweenKind::MoveTo, kHome, AxisXY, 1), tool, "OpenDrag"));
  } else {
    tweens.start(tool, withCallback(outExpo(TweenKind::MoveTo, {0, kHiddenY, 0}, AxisXY, 0.3f), tool, "OpenSkin"));
    showOwnPicture(tool, false);  // the opener disappears
  }
  // Mirrored left to right for good; the picture steps come last so that a scene without
  // them still gets its chain.
  if (auto* sprite = getComponent<SpriteRenderer>()) sprite->scale = {-1, 1, 1};
}

void DragOpener::OpenDrag() {
  setOwnHint(true);
  iscollide = false;
  count += 1;  // the latch stays set until the next pick-up clears it
}

void DragOpener::OpenSkin() {
  GameObject& mouth = *Mouth;
  setSound(mouth, true);
  GameObject& retracters = *Retracters;
  slideX(retracters.child(0), kSpreadX, kSpreadSeconds);
  slideX(retracters.child(1), -kSpreadX, kSpreadSeconds);
  engine().tweens().start(mouth, linearTween(TweenKind::ScaleTo, {1, 1, 0}, AxisXY, kSpreadSeconds));
  // 1.5 s against a spread of 2 s: the stars and the picker start half a second before the
  // retractors stop.
  invoke("onComplete", kDoneAfter);
}

// The picker may wait inactive off screen: it is activated before it slides in.
void DragOpener::onComplete() {
  restartBurst(*StarParticle);
  handOver(*Picker, 0, 0.5f, 1);
}

// The names given to withCallback and invoke above are bound here; rename them together.
void DragOpener::bind(Binder<DragOpener>& b) {
  b.field("screenPoint", &DragOpener::screenPoint);
  b.field("offset", &DragOpener::offset);
  b.field("Pointer", &DragOpener::Pointer);
  b.field("Retracters", &DragOpener::Retracters);
  b.field("StarParticle", &DragOpener::StarParticle);
  b.field("Mouth", &DragOpener::Mouth);
  b.field("Picker", &DragOpener::Picker);
  b.field("count", &DragOpener::count);
  b.field("isDrag", &DragOpener::isDrag);
  b.field("iscollide", &DragOpener::iscollide);
  b.method("OpenDrag", &DragOpener::OpenDrag);
  b.method("OpenSkin", &DragOpener::OpenSkin);
  b.method("onComplete", &DragOpener::onComplete);
  b.method("DestroyObect", &DragOpener::DestroyObect);
}

SW_REGISTER_COMPONENT(DragOpener);

}  // namespace sw
