/*
 * Clears sore spots drop by drop, on the player's taps. A drag lays the dropper on a spot, stores
 * it in Wound and turns the bulb's tap button on; onDroperClick sends a drop down, and the tween's
 * end calls stopparticle, which fades the spot and decides what follows. The button is off while a
 * drop falls, so taps and landings alternate. isCollide holds the dropper on the spot until it is
 * clear, and Wcount tells the first finished spot from the second.
 */
#include "tools/DragEyeDroperM.h"

#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/core/Engine.h"

namespace sw {

namespace {

// The tool's own children by place: the bulb with its tap button, the in-place look and the
// part that goes with the first clean spot.
constexpr int kBulb = 0, kInPlace = 1, kFirstSpotPart = 2;

void setChildActive(GameObject& tool, int i, bool on) {
  if (i < tool.childCount()) tool.child(i).setActive(on);
}

}  // namespace

bool DragEyeDroperM::sceneFacts() {
  // Just the bulb is asked for among the tool's own children; setChildActive skips the others when
  // they are absent.
  return hasChildren("Wounds", Wounds, kSpots) && hasChildren("its own object", gameObject().ref(), 1);
}

void DragEyeDroperM::setTapButton(bool on) {
  GameObject& tool = gameObject();
  if (tool.childCount() <= kBulb) return;
  GameObject& bulb = tool.child(kBulb);
  if (auto* button = bulb.getComponent<Button>()) button->setEnabled(on);
  // The box goes off with the button, or it would still be in the way of a finger meant for the
  // dropper.
  if (auto* box = bulb.getComponent<BoxCollider>()) box->setEnabled(on);
}

void DragEyeDroperM::onPointerDown() {
  if (isCollide) return;
  GameObject& tool = gameObject();
  isDrag = false;
  Pointers->setActive(true);
  takeUp();
  engine().tweens().start(tool, outExpo(TweenKind::ScaleTo, {1, 1, 0}, AxisXY, kTurnSeconds));
  turnTo(tool, 0, kTurnSeconds);
}

void DragEyeDroperM::onPointerDrag() {
  if (isDrag) return;
  GameObject& tool = gameObject();
  follow();
  if (!sceneReady()) return;
  const Rect arrived = ToolModel::worldBounds(ToolModel::box(tool));
  GameObject& spots = *Wounds;
  for (int i = 0; i < spots.childCount(); ++i) {
    GameObject& spot = spots.child(i);
    if (!treatable(spot, arrived)) continue;
    isDrag = true;
    isCollide = true;
    acted();
    turnTo(tool, 0, kTurnSeconds);
    const Vec3 at = spot.position();
    tool.setPosition({at.x + kOverSpot.x, at.y + kOverSpot.y, 0});
    // From here on the bulb takes taps; Wound, set just below, tells them which spot to drop on.
    setTapButton(true);
    Wound = spot.ref();
    if (i < Pointers->childCount()) Pointers->child(i).setActive(false);
    setChildActive(tool, kInPlace, true);
  }
}

void DragEyeDroperM::onDroperClick() {
  if (!Wound) return;  // no spot yet: nothing to drop on
  setTapButton(false);  // one drop at a time
  DropsParticle->setActive(true);
  // The axis is y, so the drop falls straight down to the spot's height and the 0 given for x
  // plays no part.
  TweenRequest fall = linearTween(TweenKind::MoveTo, {0, Wound->position().y, 0}, AxisY, kFallSeconds);
  // The drop is what moves, but the callback goes to the tool, where stopparticle is bound.
  engine().tweens().start(*DropsParticle, withCallback(fall, gameObject(), "stopparticle"));
}

void DragEyeDroperM::stopparticle() {
  GameObject& tool = gameObject();
  setTapButton(true);
  // Put back at the tip before it is hidden, so that the next tap shows it there and not at the
  // spot where it landed.
  DropsParticle->setLocalPosition(kDropAtTip);
  DropsParticle->setActive(false);
  // A drop that lands on a spot already clear changes nothing, so the ending cannot start twice.
  if (!Wound || spotOpacity(*Wound) <= 0) return;
  // From full opacity 1 the spot goes to 0.75, 0.5, 0.25 and 0, so the fourth drop clears it.
  fadeBy(*Wound, kDropStep);
  if (spotOpacity(*Wound) > 0) return;  // more drops to go
  setChildActive(tool, kFirstSpotPart, false);
  // Wcount does not include the spot just cleared: it is 0 after the first, which sends the
  // dropper home, and 1 after the second, which ends the tool.
  if (Wcount > 0) {
    onComplete();
    return;
  }
  isCollide = false;
  isDone = false;
  setChildActive(tool, kInPlace, false);
  DropsParticle->setActive(false);
  goHome(kRestZ);
  // Undoes the switch-on at the top of this method, since away from a spot the bulb must not take
  // the finger.
  setTapButton(false);
  ++Wcount;
}

void DragEyeDroperM::onComplete() {
  GameObject& tool = gameObject();
  setChildActive(tool, kInPlace, false);  // leaving: its tap hint is done with it
  restartBurst(*StarParticles);
  Baloons->setActive(true);
  Next->setActive(true);
  // The name is spelled as bind registers it; correcting one without the other would break the
  // removal.
  slideX(tool, kAsideX, kLeaveSeconds, &tool, "DestroyObect");
  slideX(*Next, kNextX, kLeaveSeconds);
}

void DragEyeDroperM::onPointerUp() {
  if (isCollide) return;
  Pointers->setActive(false);
  goHome(kRestZ);
}

void DragEyeDroperM::bind(Binder<DragEyeDroperM>& b) {
  b.field("DropsParticle", &DragEyeDroperM::DropsParticle);
  b.field("Wounds", &DragEyeDroperM::Wounds);
  b.field("StarParticles", &DragEyeDroperM::StarParticles);
  b.field("Wound", &DragEyeDroperM::Wound);
  b.field("Pointers", &DragEyeDroperM::Pointers);
  b.field("Next", &DragEyeDroperM::Next);
  b.field("Baloons", &DragEyeDroperM::Baloons);
  b.field("screenPoint", &DragEyeDroperM::screenPoint);
  b.field("offset", &DragEyeDroperM::offset);
  b.field("isDrag", &DragEyeDroperM::isDrag);
  b.field("isCollide", &DragEyeDroperM::isCollide);
  b.field("isDone", &DragEyeDroperM::isDone);
  b.field("Wcount", &DragEyeDroperM::Wcount);
  b.method("onDroperClick", &DragEyeDroperM::onDroperClick);
  b.method("stopparticle", &DragEyeDroperM::stopparticle);
  b.method("FadingRedEye", &DragEyeDroperM::FadingRedEye);
  b.method("onComplete", &DragEyeDroperM::onComplete);
  b.method("DestroyObect", &DragEyeDroperM::DestroyObect);
}

SW_REGISTER_COMPONENT(DragEyeDroperM);

}  // namespace sw
