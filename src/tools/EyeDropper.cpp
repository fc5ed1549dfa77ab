/*
 * Decides whether a spot can be treated by a dropper's box, and sends the dropper home with its
 * turn, move and scale running side by side. The way home depends on whether the hold did
 * something, as recorded in the base class.
 */
#include "tools/EyeDropper.h"

#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"

namespace sw {

bool EyeDropper::treatable(const GameObject& spot, const Rect& dropper) {
  if (spotOpacity(spot) <= 0) return false;
  const BoxCollider* box = ToolModel::armedBox(&spot);
  if (!box) return false;
  const Vec3 a0 = dropper.min(), a1 = dropper.max();
  const Rect b = ToolModel::worldBounds(*box);
  const Vec3 b0 = b.min(), b1 = b.max();
  // Touching edges count as overlap, and depth is compared too: boxes that cross in x and y but
  // lie apart in z don't meet.
  return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
}

void EyeDropper::goHome(float restZ) {
  GameObject& o = gameObject();
  TweenManager& tweens = o.engine().tweens();
  turnTo(o, restZ, kTurnSeconds);
  if (hasActed()) tweens.start(o, outExpo(TweenKind::MoveTo, kHome, AxisXY, kTurnSeconds));
  else missed(o, kHome);
  tweens.start(o, outExpo(TweenKind::ScaleTo, {1, 1, 0}, AxisXY, kTurnSeconds));
  setOwnHint(true);
}

}  // namespace sw
