/*
 * Tightens the loose screws one by one, then clears the scene. A pick-up puts the pointer on screw
 * count, a hit shows the working picture and raises count, and OpenDrag swaps that screw 3 s
 * later. It then sends the tool home for the next screw or starts the leaving chain through
 * onComplete and DestroyObject. isCollide bars pick-up and release from the hit until the tool is
 * ready again; isDrag bars dragging until the next pick-up.
 */
#include "tools/DragScrewDriver.h"

#include "platform/core/Engine.h"

namespace sw {

// Tight screws are found by the loose screw's index, so each loose one needs its partner.
bool DragScrewDriver::sceneFacts() {
  return hasChildren("Screw", Screw, 1) &&
         hasChildren("ScrewAfterTigt", ScrewAfterTigt, Screw->childCount());
}

void DragScrewDriver::start() {
  toRestHeight(kHome);
  sceneReady();
}

void DragScrewDriver::onPointerDown() {
  if (isCollide) return;
  GameObject& tool = gameObject();
  isDrag = false;
  takeUp();
  if (sceneReady() && count < Screw->childCount()) movePointer(*Pointer, Screw->child(count).position());
  tool.setLocalRotation(Quat::fromZDeg(0));
  Pointer->setActive(true);
}

void DragScrewDriver::onPointerDrag() {
  if (isDrag) return;
  GameObject& tool = gameObject();
  follow();
  // The tool's child 0 must meet the pointer, not the tool itself. The range check keeps
  // child(count) below valid.
  if (!sceneReady() || count >= Screw->childCount() || !ToolModel::hits(tool.child(0), Pointer)) return;
  isCollide = true;
  isDrag = true;
  acted();
  Pointer->setActive(false);
  ScrewDriverAnim->setActive(true);
  const Vec3 t = ScrewAfterTigt->child(count).position();
  // A tight screw at (1, 2) puts the working picture at (0.05, 1.47).
  ScrewDriverAnim->setPosition({t.x + kAnimFromTight.x, t.y + kAnimFromTight.y, 0});
  invoke("OpenDrag", kTurnSeconds);
  // Raised at the hit, so OpenDrag works on count - 1. With two screws the hits make it 1 and then
  // 2, and at 2 the leaving starts.
  count += 1;
  showOwnPicture(tool, false);
}

void DragScrewDriver::onPointerUp() {
  if (isCollide) return;
  GameObject& tool = gameObject();
  dropHome(kHome);
  tool.setLocalRotation(Quat::fromZDeg(kRestZ));
  setOwnHint(true);
  Pointer->setActive(false);
}

void DragScrewDriver::OpenDrag() {
  if (count < 1) return;  // no screw has been turned yet
  GameObject& tool = gameObject();
  ScrewDriverAnim->setActive(false);
  const int done = count - 1;  // the screw just tightened
  Screw->child(done).setActive(false);
  ScrewAfterTigt->child(done).setActive(true);
  if (count < Screw->childCount()) {
    returnTo(tool, kHome);
    tool.setLocalScale({1, 1, 1});
    setOwnHint(true);
    isCollide = false;
    showOwnPicture(tool, true);
    return;
  }
  tool.setLocalRotation(Quat::fromZDeg(kLeavingZ));
  // Both targets are measured from where the objects stand: a retractor at x -3 goes to 0.2, and
  // onComplete then sends it on to -7.8.
  slideX(*Retracter, Retracter->position().x + kBackBy, kLeaveSeconds);
  slideX(*BoneLayer, BoneLayer->position().x + kBackBy, kLeaveSeconds);
  slideX(tool, kOutX, kLeaveSeconds, &tool, "onComplete");
}

void DragScrewDriver::onComplete() {
  Baloons->setActive(true);
  Next->setActive(true);
  slideX(*Retracter, Retracter->position().x + kRetracterOutBy, kEndSeconds);
  invoke("DestroyObject", kEndSeconds);
}

void DragScrewDriver::DestroyObject() {
  // Either helper may be gone already; the tool goes last because this method runs on it.
  if (GameObject* r = Retracter.get()) engine().destroy(*r);
  if (GameObject* a = ScrewDriverAnim.get()) engine().destroy(*a);
  engine().destroy(gameObject());
}

void DragScrewDriver::bind(Binder<DragScrewDriver>& b) {
  b.field("screenPoint", &DragScrewDriver::screenPoint);
  b.field("offset", &DragScrewDriver::offset);
  b.field("Pointer", &DragScrewDriver::Pointer);
  b.field("Screw", &DragScrewDriver::Screw);
  b.field("ScrewAfterTigt", &DragScrewDriver::ScrewAfterTigt);
  b.field("ScrewDriverAnim", &DragScrewDriver::ScrewDriverAnim);
  b.field("Retracter", &DragScrewDriver::Retracter);
  b.field("BoneLayer", &DragScrewDriver::BoneLayer);
  b.field("Baloons", &DragScrewDriver::Baloons);
  b.field("Next", &DragScrewDriver::Next);
  b.field("isCollide", &DragScrewDriver::isCollide);
  b.field("isDrag", &DragScrewDriver::isDrag);
  b.field("count", &DragScrewDriver::count);
  b.method("OpenDrag", &DragScrewDriver::OpenDrag);
  b.method("onComplete", &DragScrewDriver::onComplete);
  b.method("DestroyObject", &DragScrewDriver::DestroyObject);
}

SW_REGISTER_COMPONENT(DragScrewDriver);

}  // namespace sw
