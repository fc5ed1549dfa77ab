/*
 * Lays one strip on each of two spots and then ends the treatment. A drag tests the spots and
 * lay() does the work of a hit; count chooses between going home for another strip and leaving.
 * isDrag holds only until the next pick-up, while finished_ locks the tool until ShowNextButton
 * destroys it.
 */
#include "tools/DragSBandage.h"

#include "platform/components/BoxCollider.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"

namespace sw {

bool DragSBandage::sceneFacts() {
  // Spot j shows piece j + 1, so two spots need three children in BandageApply.
  return hasChildren("Pointer", Pointer, kSpots) &&
         hasChildren("BandageApply", BandageApply, kSpots + 1);
}

void DragSBandage::onPointerDown() {
  if (isDone || finished_) return;
  GameObject& tool = gameObject();
  isDrag = false;
  ToolModel::takeFromTweens(tool);
  grab();
  Pointer->setActive(true);
  ToolModel::hintOff(tool);
}

void DragSBandage::onPointerDrag() {
  if (isDrag || finished_) return;
  follow();
  if (!sceneReady()) return;
  GameObject& spots = *Pointer;
  // Every spot under the tool counts in the same event, up to the last piece.
  for (int j = 0; j < spots.childCount() && !finished_; ++j) {
    GameObject& spot = spots.child(j);
    if (!ToolModel::hits(gameObject(), spot.ref())) continue;
    acted();
    lay(j);
  }
}

void DragSBandage::lay(int j) {
  GameObject& tool = gameObject();
  GameObject& spot = Pointer->child(j);
  if (auto* mesh = spot.getComponent<MeshRenderer>()) mesh->setEnabled(false);
  // The holder is shown again at the next pick-up, so a used spot must lose its own picture and
  // box to stay out of play.
  ToolModel::box(spot).setEnabled(false);
  BandageApply->child(j + 1).setActive(true);
  ToolModel::playSound(BandageApply->child(j + 1), AudioClip{kLaySound});
  isDrag = true;
  // count is still the number of strips before this one: at 0 the tool goes home and count becomes
  // 1; at 1 this is the second and last.
  if (count == 1) {
    finished_ = true;
    TweenRequest up = linearTween(TweenKind::MoveTo, {0, kLeaveY, 0}, AxisY, kLeaveSeconds);
    engine().tweens().start(tool, withCallback(up, tool, "ShowNextButton"));
    engine().destroy(*Pointer);
    // Only the picture is hidden: the object must live on for its tween to call ShowNextButton.
    showOwnPicture(tool, false);
    return;
  }
  returnTo(tool, kHome);
  Pointer->setActive(false);
  ++count;
  engine().tweens().resume(tool, TweenKind::ScaleTo);
}

void DragSBandage::onPointerUp() {
  if (isDrag || finished_) return;
  GameObject& tool = gameObject();
  dropHome(kHome);
  Pointer->setActive(false);
  ToolModel::hintOn(tool);
}

void DragSBandage::ShowNextButton() {
  Next->setActive(true);
  Baloons->setActive(true);
  engine().destroy(gameObject());
}

void DragSBandage::bind(Binder<DragSBandage>& b) {
  b.field("screenPoint", &DragSBandage::screenPoint);
  b.field("offset", &DragSBandage::offset);
  b.field("Pointer", &DragSBandage::Pointer);
  b.field("BandageApply", &DragSBandage::BandageApply);
  b.field("Baloons", &DragSBandage::Baloons);
  b.field("Next", &DragSBandage::Next);
  b.field("Particles", &DragSBandage::Particles);
  b.field("isDone", &DragSBandage::isDone);
  b.field("isDrag", &DragSBandage::isDrag);
  b.field("count", &DragSBandage::count);
  b.method("ShowNextButton", &DragSBandage::ShowNextButton);
}

SW_REGISTER_COMPONENT(DragSBandage);

}  // namespace sw
