/*
 * Treats sore spots with a dropper that needs only to be laid on them. A drag finds the spot,
 * locks the tool with isCollide and sets isDone, which lets update fade the spot kept in Dirt
 * frame by frame. When the spot is clear, update either frees the dropper for another pick-up or
 * calls onComplete to bring in the next tool. The end of a treatment therefore comes from update
 * and not from the finger.
 */
#include "tools/DragEyeDroper.h"

#include "tools/DragIceBagM.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"

namespace sw {

bool DragEyeDroper::sceneFacts() {
  return hasChildren("Wound", Wound, kSpots);
}

void DragEyeDroper::onPointerDown() {
  if (isCollide) return;
  GameObject& tool = gameObject();
  isDrag = false;
  takeUp();
  TweenManager& tweens = engine().tweens();
  tweens.start(tool, outExpo(TweenKind::ScaleTo, {1, 1, 0}, AxisXY, kTurnSeconds));
  turnTo(tool, 0, kTurnSeconds);
  Wpointers->setActive(true);
}

void DragEyeDroper::onPointerDrag() {
  if (isDrag) return;
  GameObject& tool = gameObject();
  follow();
  if (!sceneReady()) return;
  // Spots under the dropper as it arrives all count, though it jumps onto the first; the last
  // of them is the one that fades.
  const Rect arrived = ToolModel::worldBounds(ToolModel::box(tool));
  GameObject& spots = *Wound;
  for (int i = 0; i < spots.childCount(); ++i) {
    GameObject& spot = spots.child(i);
    if (!treatable(spot, arrived)) continue;
    isDrag = true;
    isCollide = true;
    acted();
    const Vec3 at = spot.position();
    // A spot at (1, -0.5) puts the dropper at (1.8, 1.5).
    tool.setPosition({at.x + kOverSpot.x, at.y + kOverSpot.y, 0});
    DropsParticle->setActive(true);
    ++count;
    setSound(tool, true);
    Dirt = spot.ref();
    // Nothing here turns the mesh on again, so a treated spot stays unmarked when Wpointers is
    // shown for the next pick-up.
    if (i < Wpointers->childCount())
      if (auto* mesh = Wpointers->child(i).getComponent<MeshRenderer>()) mesh->setEnabled(false);
    isDone = true;
  }
}

void DragEyeDroper::update() {
  if (!isDone || !Dirt) return;
  if (spotOpacity(*Dirt) > 0) {
    // The step is per frame, not per second: a spot at full opacity 1 takes about 286 frames,
    // nearly five seconds at 60 frames a second.
    fadeBy(*Dirt, kFadeStep);
    return;
  }
  setSound(gameObject(), false);
  // Two spots counted in one event can take it past two: it still ends.
  if (count >= kSpots) {
    engine().destroy(*Wpointers);
    // Cleared so that the next frame does not finish a second time. isCollide stays set, which
    // keeps onPointerDown away from the Wpointers just destroyed.
    isDone = false;
    onComplete();
    return;
  }
  // Opens the dropper to a new pick-up. isDrag stays set until then, so a finger still down from
  // this drag cannot pull it off its way home.
  isCollide = false;
  isDone = false;
  DropsParticle->setActive(false);
  goHome(kRestZ);
}

void DragEyeDroper::onComplete() {
  Particles->setActive(true);
  // The next tool stops at the x of DragIceBagM's home, so a change to that constant moves this
  // slide's end as well.
  handOver(*Magnifier, DragIceBagM::kHome.x, kLeaveSeconds, kLeaveSeconds);
}

void DragEyeDroper::onPointerUp() {
  // Once on a spot the dropper stays there when the finger lifts, and update sends it home.
  if (isCollide) return;
  GameObject& tool = gameObject();
  TweenManager& tweens = engine().tweens();
  turnTo(tool, kRestZ, kTurnSeconds);
  if (hasActed()) tweens.start(tool, outExpo(TweenKind::MoveTo, kHome, AxisXY, kTurnSeconds));
  else missed(tool, kHome);
  setOwnHint(true);
  Wpointers->setActive(false);
}

void DragEyeDroper::bind(Binder<DragEyeDroper>& b) {
  b.field("DropsParticle", &DragEyeDroper::DropsParticle);
  b.field("Wound", &DragEyeDroper::Wound);
  b.field("Magnifier", &DragEyeDroper::Magnifier);
  b.field("Wpointers", &DragEyeDroper::Wpointers);
  b.field("screenPoint", &DragEyeDroper::screenPoint);
  b.field("offset", &DragEyeDroper::offset);
  b.field("Dirt", &DragEyeDroper::Dirt);
  b.field("Particles", &DragEyeDroper::Particles);
  b.field("isDrag", &DragEyeDroper::isDrag);
  b.field("isCollide", &DragEyeDroper::isCollide);
  b.field("isDone", &DragEyeDroper::isDone);
  b.field("count", &DragEyeDroper::count);
  b.method("FadingRedEye", &DragEyeDroper::FadingRedEye);
  b.method("onComplete", &DragEyeDroper::onComplete);
  b.method("DestroyObect", &DragEyeDroper::DestroyObect);
}

SW_REGISTER_COMPONENT(DragEyeDroper);

}  // namespace sw
