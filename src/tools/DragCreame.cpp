/*
 * Moves the tube between its rest place and the finger until it first overlaps the wound, then
 * takes it out of the player's hand. The hit starts the settling tweens, the sound and a timer;
 * when the timer ends, onComplete shows the particles and hands over to the blanket.
 */
#include "tools/DragCreame.h"

#include "platform/core/Engine.h"

namespace sw {

bool DragCreame::sceneFacts() {
  return hasChildren("its own object", gameObject().ref(), 1);
}

void DragCreame::start() {
  toRestHeight(kHome);
  sceneReady();
}

void DragCreame::onPointerDown() {
  // After a hit this also keeps isDrag set, since only a pick-up clears it; the tube can then not
  // be dragged off the wound.
  if (isCollide) return;
  GameObject& tool = gameObject();
  isDrag = false;
  takeUp();
  engine().tweens().start(tool, outExpo(TweenKind::ScaleTo, {1, 1, 1}, AxisAll, 0.2f));
  Pointer->setActive(true);
}

void DragCreame::onPointerUp() {
  // The finger is usually still down at the hit, and its release must not send the settled tube
  // home.
  if (isCollide) return;
  GameObject& tool = gameObject();
  dropHome(kHome);
  engine().tweens().start(tool, outExpo(TweenKind::RotateTo, {0, 0, kRestZ}, AxisAll, 0.2f));
  setOwnHint(true);
  Pointer->setActive(false);
}

void DragCreame::onPointerDrag() {
  if (isDrag) return;
  GameObject& tool = gameObject();
  follow();
  if (!sceneReady() || !ToolModel::overlaps(tool, *Wound)) return;
  Pointer->setActive(false);
  isCollide = true;
  isDrag = true;
  setSound(tool, true);
  TweenManager& tweens = engine().tweens();
  tweens.start(tool, outExpo(TweenKind::RotateTo, {0, 0, 0}, AxisAll, 0.2f));
  const Vec3 w = Wound->position();
  // The target is taken from the wound's position at the hit: a wound at (0.5, -1) puts the tube
  // at (1.5, 0.8).
  tweens.start(tool, outExpo(TweenKind::MoveTo, {w.x + kBesideWound.x, w.y + kBesideWound.y, 0}, AxisAll, 0.2f));
  tool.child(0).setActive(true);
  invoke("onComplete", kSqueezeSeconds);
}

void DragCreame::onComplete() {
  Particles->setActive(true);
  handOver(*Blanket, 0, 0.5f, 1);
}

void DragCreame::bind(Binder<DragCreame>& b) {
  b.field("screenPoint", &DragCreame::screenPoint);
  b.field("offset", &DragCreame::offset);
  b.field("Wound", &DragCreame::Wound);
  b.field("Blanket", &DragCreame::Blanket);
  b.field("Pointer", &DragCreame::Pointer);
  b.field("Particles", &DragCreame::Particles);
  b.field("isDrag", &DragCreame::isDrag);
  b.field("isCollide", &DragCreame::isCollide);
  b.method("onComplete", &DragCreame::onComplete);
  b.method("DestroyObect", &DragCreame::DestroyObect);
}

SW_REGISTER_COMPONENT(DragCreame);

}  // namespace sw
