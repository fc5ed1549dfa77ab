/*
 * Handles a tool that works once: a hit during a drag locks it for good through isDone and starts
 * three slides together. Until then each release sends it home, upright and with its hint, for
 * another try.
 */
#include "tools/DragRetracter.h"

#include "platform/core/Engine.h"

namespace sw {

void DragRetracter::onPointerDown() {
  if (isDone) return;
  GameObject& tool = gameObject();
  takeUp();
  pointer->setActive(true);
  tool.setLocalRotation(Quat::fromZDeg(kHeldZ));
  tool.setLocalScale({1, 1, 1});
}

void DragRetracter::onPointerDrag() {
  if (isDone) return;
  GameObject& tool = gameObject();
  follow();
  if (!ToolModel::hits(tool, pointer)) return;
  // From here on the release returns early; otherwise it would send the tool home out of its
  // slide.
  isDone = true;
  acted();
  GameObject& zone = *pointer;
  zone.setActive(false);
  Picker->setActive(true);
  ToolModel::playSound(tool, AudioClip{kDoneSound});
  tool.setPosition(zone.position());
  tool.setLocalRotation(Quat::fromZDeg(kHoldingZ));
  // The tool sets off from the pointer's place; it and the bone layer both reach x -3 in 2 s, just
  // as the picker reaches 0.
  slideX(tool, kAsideX, kAsideSeconds);
  slideX(*BoneLayer, kAsideX, kAsideSeconds);
  slideX(*Picker, 0, kAsideSeconds);
}

void DragRetracter::onPointerUp() {
  if (isDone) return;
  GameObject& tool = gameObject();
  dropHome(kHome);
  pointer->setActive(true);  // it stays shown: the way is still to be found
  setOwnHint(true);
  tool.setLocalRotation(Quat::fromZDeg(0));
}

void DragRetracter::bind(Binder<DragRetracter>& b) {
  b.field("screenPoint", &DragRetracter::screenPoint);
  b.field("offset", &DragRetracter::offset);
  b.field("pointer", &DragRetracter::pointer);
  b.field("BoneLayer", &DragRetracter::BoneLayer);
  b.field("Picker", &DragRetracter::Picker);
  b.field("isDone", &DragRetracter::isDone);
}

SW_REGISTER_COMPONENT(DragRetracter);

}  // namespace sw
