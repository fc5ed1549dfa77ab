/*
 * Hides the other active marks under the same parent when this one is enabled; without a parent
 * nothing happens.
 */
#include "session/ChosenMark.h"

#include "platform/core/Engine.h"

namespace sw {

void ChosenMark::onEnable() {
  const ObjectRef up = gameObject().parent();
  if (!up) return;
  GameObject* parent = up.get();
  for (int i = 0; i < parent->childCount(); ++i) {
    GameObject& sibling = parent->child(i);
    // Siblings without a ChosenMark stay untouched.
    if (&sibling != &gameObject() && sibling.activeSelf() && sibling.getComponent<ChosenMark>()) sibling.setActive(false);
  }
}

void ChosenMark::bind(Binder<ChosenMark>&) {}

SW_REGISTER_COMPONENT(ChosenMark);

}  // namespace sw
