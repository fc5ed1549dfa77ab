/*
 * Tracks one holder component per type by SlotId, not pointer, so a destroyed holder reads as
 * missing and its slot can be claimed again.
 */
#include "platform/core/Singletons.h"

#include <stdexcept>

#include "platform/core/Engine.h"

namespace sw {

Component* Singletons::holder(std::type_index type) const {
  for (const Slot& s : slots_)
    if (s.type == type) return engine_.component(s.holder);
  return nullptr;
}

bool Singletons::claim(std::type_index type, Component& component) {
  if (&component.engine() != &engine_) throw std::logic_error("a component claims a slot of another engine");
  for (Slot& s : slots_) {
    if (s.type != type) continue;
    // A living holder wins; claiming again by the same component succeeds.
    if (engine_.component(s.holder) && s.holder != component.id()) return false;
    s.holder = component.id();
    return true;
  }
  slots_.push_back(Slot{type, component.id()});
  return true;
}

void Singletons::release(SlotId component) {
  // Erases every match, as one component may hold several types.
  std::erase_if(slots_, [&](const Slot& s) { return s.holder == component; });
}

}  // namespace sw
