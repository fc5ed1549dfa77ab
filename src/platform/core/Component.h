#pragma once
// Base of every component. The engine calls the lifecycle steps in this order:
//   awake      once, when the component exists and its object is first active in the hierarchy
//   onEnable   each time it becomes enabled while its object is active in the hierarchy
//   start      once, before its first update (at the start of the next step)
//   update     each step while enabled and active
//   onGUI      each step after updates, tweens and animation, while enabled and active
//   onPointerDown / onPointerDrag / onPointerUp   on the object's enabled box collider
//   onDisable  when it stops being enabled-and-active
//   onDestroy  when it or its object is destroyed (after onDisable)
// Anything a step throws (a MissingReference above all) ends that step only; the engine
// logs it with the scene, object, component and method.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace sw {

struct ClassInfo;
class Routine;

/// Small numbers for the classes that components are looked up by (getComponent<T>): a lookup
/// then reads one byte of the component's class record instead of walking type information,
/// which compares type names under g++. A class gets its number the first time it is asked for.
class TypeSlots {
 public:
  static constexpr uint32_t kCapacity = 256;  // more classes than this are looked up the slow way
  template <class T>
  static uint32_t of() {
    static const uint32_t slot = next();
    return slot;
  }

 private:
  static uint32_t next();
};

/// Per registered class, per type slot: whether the class is that class or derives from it.
/// An answer is found once, by dynamic_cast on a live component of the class (it holds for
/// every component of that class), so a class registered at any time and a base class that
/// is never registered itself are found the same way.
struct ClassKinship {
  enum : uint8_t { kUnknown, kYes, kNo };
  mutable std::atomic<uint8_t> answers[TypeSlots::kCapacity] = {};
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onGUI() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onPointerDown() {}
  virtual void onPointerDrag() {}
  virtual void onPointerUp() {}

  // --- identity -----------------------------------------------------------------------
  GameObject& gameObject() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  Engine& engine() const { return *engine_; }
  ComponentRef ref() const { return ComponentRef(engineId_, id_); }
  SlotId id() const { return id_; }
  const ClassInfo& classInfo() const { return *class_; }
  const std::string& className() const;

  // --- enabled state --------------------------------------------------------------------
  bool enabled() const { return enabled_; }
  /// Destroyed in this step (its memory goes at the end of the step).
  bool destroyed() const { return destroyed_; }
  /// Enables or disables; onEnable/onDisable run at once when the effective state changes.
  void setEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

  // --- conveniences for game code ---------------------------------------------------------
  template <class T>
  T* getComponent() const { return object_->getComponent<T>(); }
  /// Calls `method` on every component of `target` that has it, disabled ones included.
  void sendMessage(const ObjectRef& target, std::string_view method, ObjectRef arg = {}) const;
  /// Calls one of this component's own methods by name after `seconds` of game time.
  void invoke(std::string_view method, float seconds);
  /// Drops pending delayed calls of this component (all of them, or those of one method).
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;
  /// Starts a routine method registered under `name`; it runs to its first wait at once.
  void startCoroutine(std::string_view name);
  /// Starts a routine object under `name` (so that stopCoroutine(name) can end it).
  void startCoroutine(std::string_view name, Routine routine);
  void stopCoroutine(std::string_view name);
  void stopAllCoroutines();
  /// A diagnostic line in the engine's log (the trace's `log` lines).
  void log(std::string_view text) const;
  /// Game time in seconds (scaled) and the frame's step.
  double gameTime() const;
  float deltaTime() const;

  /// Sets the enabled flag without running any step (the scene loader, before awake).
  void setEnabledSilently(bool enabled) { enabled_ = enabled; }

 private:
  friend class Engine;
  friend class GameObject;
  Engine* engine_ = nullptr;
  EngineId engineId_;
  GameObject* object_ = nullptr;
  const ClassInfo* class_ = nullptr;
  const ClassKinship* kinship_ = nullptr;  // its class's
  SlotId id_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // last effective enabled-and-active state told to the component
  bool destroyed_ = false;
};

template <class T>
Ref<T>::Ref(T* component) : raw_(component ? component->ref() : ComponentRef()) {}

template <class T>
T* GameObject::dynamicAs(Component* c) {
  using U = std::remove_cv_t<T>;
  // Only where a plain downcast is right: a class that reaches Component through a virtual
  // or private base, or an interface beside it, takes the dynamic_cast.
  if constexpr (requires(Component* p) { static_cast<U*>(p); }) {
    const uint32_t slot = TypeSlots::of<U>();
    if (c->kinship_ && slot < TypeSlots::kCapacity) {
      std::atomic<uint8_t>& answer = c->kinship_->answers[slot];
      uint8_t is = answer.load(std::memory_order_relaxed);
      if (is == ClassKinship::kUnknown) {
        is = dynamic_cast<U*>(c) ? ClassKinship::kYes : ClassKinship::kNo;
        answer.store(is, std::memory_order_relaxed);
      }
      return is == ClassKinship::kYes ? static_cast<T*>(c) : nullptr;
    }
  }
  return dynamic_cast<T*>(c);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (int i = 0; i < childCount(); ++i)
    if (T* t = child(i).getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

}  // namespace sw
