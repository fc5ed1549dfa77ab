#pragma once
// One component per class and engine: the "the first one stays" rule of the ad manager, the
// cross-promotion and the persistent objects. The engine owns the slots, so two engines in
// one process each keep their own, and a slot goes with its component.
//
// Call rules:
// - claim<T>(c), from c's awake (or from a lookup that adopts a component it found): true
//   when c holds T's slot afterwards, because the slot was free or c held it already. false
//   when another T holds it; the caller then does what its class does with a copy (log,
//   destroy its own object). A holder is never replaced.
// - get<T>(): the holder, or nullptr when the slot is free.
// - The engine frees the slot when its holder is destroyed, in the same call that makes the
//   holder's handles read as missing; get<T>() never answers a destroyed component.
// - The slot is keyed by the T given: a derived class shares its base's slot only when it
//   claims as the base.
#include <typeindex>
#include <vector>

#include "platform/core/Handle.h"

namespace sw {

class Singletons {
 public:
  explicit Singletons(const Engine& engine) : engine_(engine) {}
  Singletons(const Singletons&) = delete;
  Singletons& operator=(const Singletons&) = delete;

  template <class T>
  T* get() const {
    return static_cast<T*>(holder(typeid(T)));
  }
  template <class T>
  bool claim(T& component) {
    return claim(typeid(T), component);
  }
  /// Frees every slot `component` holds (the engine, when it destroys a component).
  void release(SlotId component);

 private:
  struct Slot {
    std::type_index type;
    SlotId holder;
  };
  Component* holder(std::type_index type) const;
  bool claim(std::type_index type, Component& component);

  const Engine& engine_;
  std::vector<Slot> slots_;  // a handful: one per class that keeps a single instance
};

}  // namespace sw
