#pragma once
// Generation-checked handles. An id is a slot index plus the slot's generation; generation 0
// is the null id. A slot's generation moves on when its occupant is destroyed, so every old
// handle to it reads as missing from then on, and can never reach freed memory.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Errors.h"

namespace sw {

class Engine;
class GameObject;
class Component;

struct SlotId {
  uint32_t index = 0;
  uint32_t gen = 0;  // 0: null
  bool isNull() const { return gen == 0; }
  friend bool operator==(const SlotId&, const SlotId&) = default;
};

/// A reference to a scene object. Reads as false when unset or destroyed; `->` and `*` throw
/// MissingReference in that case.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(Engine* engine, SlotId id) : engine_(engine), id_(id) {}
  ObjectRef(std::nullptr_t) {}

  /// The object, or nullptr when missing. Never throws.
  GameObject* get() const;
  /// The object; throws MissingReference when missing.
  GameObject& operator*() const;
  GameObject* operator->() const { return &**this; }
  explicit operator bool() const { return get() != nullptr; }

  SlotId id() const { return id_; }
  Engine* engine() const { return engine_; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

 private:
  Engine* engine_ = nullptr;
  SlotId id_;
};

/// Untyped component reference.
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(Engine* engine, SlotId id) : engine_(engine), id_(id) {}
  ComponentRef(std::nullptr_t) {}

  /// The component, or nullptr when missing. Never throws.
  Component* get() const;
  explicit operator bool() const { return get() != nullptr; }
  SlotId id() const { return id_; }
  Engine* engine() const { return engine_; }
  friend bool operator==(const ComponentRef& a, const ComponentRef& b) { return a.id_ == b.id_; }

 private:
  Engine* engine_ = nullptr;
  SlotId id_;
};

/// Typed component reference (a field such as "the text mesh" or "the controller").
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(ComponentRef raw) : raw_(raw) {}
  explicit Ref(T* component);

  /// The component, or nullptr when missing. Never throws.
  T* get() const { return static_cast<T*>(raw_.get()); }
  /// The component; throws MissingReference when missing.
  T& operator*() const {
    T* p = get();
    if (!p) throw MissingReference("missing component reference");
    return *p;
  }
  T* operator->() const { return &**this; }
  explicit operator bool() const { return get() != nullptr; }
  ComponentRef raw() const { return raw_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.raw_ == b.raw_; }

 private:
  ComponentRef raw_;
};

}  // namespace sw

template <>
struct std::hash<sw::SlotId> {
  size_t operator()(const sw::SlotId& s) const noexcept {
    return std::hash<uint64_t>{}((uint64_t(s.gen) << 32) | s.index);
  }
};
