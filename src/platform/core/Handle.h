#pragma once
// Generation-checked handles. An id is a slot index plus the slot's generation; generation 0
// is the null id. A slot's generation moves on when its occupant is destroyed, so every old
// handle to it reads as missing from then on, and can never reach freed memory.
//
// A handle names its engine the same way (EngineTable.h): an engine that is gone makes all
// its handles read as missing, and a handle of one engine never reaches another's objects.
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

/// Which engine a handle belongs to: a slot of the table of live engines and its generation.
struct EngineId {
  uint32_t index = 0;
  uint32_t gen = 0;  // 0: no engine
  bool isNull() const { return gen == 0; }
  friend bool operator==(const EngineId&, const EngineId&) = default;
};

/// A reference to a scene object. Reads as false when unset or destroyed; `->` and `*` throw
/// MissingReference in that case.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(EngineId engine, SlotId id) : engine_(engine), id_(id) {}
  /// `engine` may be null (an unset handle).
  ObjectRef(const Engine* engine, SlotId id);
  ObjectRef(std::nullptr_t) {}

  /// The object, or nullptr when missing. Never throws.
  GameObject* get() const;
  /// The object; throws MissingReference when missing.
  GameObject& operator*() const;
  GameObject* operator->() const { return &**this; }
  explicit operator bool() const { return get() != nullptr; }

  SlotId id() const { return id_; }
  /// The engine of the handle while it lives; nullptr once it is gone (or for an unset one).
  Engine* engine() const;
  EngineId engineId() const { return engine_; }
  /// Two unset handles are equal whatever engine they came from.
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
    return a.id_ == b.id_ && (a.id_.isNull() || a.engine_ == b.engine_);
  }

 private:
  EngineId engine_;
  SlotId id_;
};

/// Untyped component reference.
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(EngineId engine, SlotId id) : engine_(engine), id_(id) {}
  ComponentRef(const Engine* engine, SlotId id);
  ComponentRef(std::nullptr_t) {}

  /// The component, or nullptr when missing. Never throws.
  Component* get() const;
  explicit operator bool() const { return get() != nullptr; }
  SlotId id() const { return id_; }
  Engine* engine() const;
  EngineId engineId() const { return engine_; }
  friend bool operator==(const ComponentRef& a, const ComponentRef& b) {
    return a.id_ == b.id_ && (a.id_.isNull() || a.engine_ == b.engine_);
  }

 private:
  EngineId engine_;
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
