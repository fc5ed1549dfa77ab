#pragma once
// The engine: owns every object and component, runs the fixed-step frame, and carries the
// named calls, delayed calls and routines that game code uses to talk across objects.
//
// One step (Engine::step), in order:
//   1. game time advances by 1/60 s times the time scale; the frame counter by one
//   2. frame hooks (backends: downloads, ad network)
//   3. pointer events (down, drag, up) to the picked object
//   4. start of components that have not started
//   5. update of every enabled component on an active object, in creation order
//   6. due delayed calls, then due routine steps
//   7. tweens
//   8. onGUI
//   9. destroyed objects are freed; a requested scene load happens
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Services.h"
#include "platform/core/Singletons.h"
#include "platform/core/Trace.h"

namespace sw {

struct ClassInfo;
class TweenManager;
class SceneManager;
class PointerInput;

class Engine {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  /// Due times within this of the clock count as reached: delays come in as floats (0.1f is
  /// a hair above 0.1) and the clock is a sum of steps.
  static constexpr double kTimeTolerance = 1e-5;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- objects and components -----------------------------------------------------------
  /// A new object, under `parent` or at the root. No component exists yet, so nothing runs.
  GameObject& createObject(std::string name, GameObject* parent = nullptr, bool active = true);
  /// Adds a component of a registered class. Its awake runs at once when the object is active
  /// in the hierarchy (otherwise at the object's first activation), then onEnable.
  /// Pass awaken=false to set fields first and call awakenComponent later (the scene loader).
  Component& addComponent(GameObject& object, const ClassInfo& cls, bool awaken = true);
  template <class T>
  T& addComponent(GameObject& object);
  /// Runs awake/onEnable of a component added with awaken=false, if its object is active.
  void awakenComponent(Component& c);
  /// Destroys the object and its children now: their handles read as missing at once,
  /// onDisable/onDestroy run, and memory is freed at the end of the step.
  void destroy(GameObject& object);
  void destroy(Component& component);
  /// Destroys an object without running any lifecycle step (a scene that failed to load).
  void discard(GameObject& object);

  GameObject* object(SlotId id) const;
  Component* component(SlotId id) const;
  /// Root objects in order. Destroying a root leaves its entry behind until the end of the
  /// step or the next call here, so destroying many roots stays linear.
  const std::vector<SlotId>& roots() const;
  /// Live components of exactly this class, in creation order; a component destroyed in this
  /// step stays listed (destroyed, not yet freed) until the step ends. Lookups that want one
  /// class (colliders, cameras) read this instead of walking the scene.
  const std::vector<Component*>& instancesOf(const ClassInfo& cls) const;
  /// Whether `a` comes before `b` in the depth-first walk of forEachObject.
  bool walksBefore(const GameObject& a, const GameObject& b) const;
  /// Changes whenever an object is made, destroyed or moved to another parent, or a component
  /// is added or destroyed: what is cached about the shape of the scene is good while this
  /// stays the same.
  uint64_t structureVersion() const { return structureVersion_; }

  // --- lookups ----------------------------------------------------------------------------
  /// First active object with this name (roots in order, depth first).
  GameObject* find(std::string_view name) const;
  /// A path of names and child indices from a root: "KiteMenu/3", "Canvas/Holder/0" (rules in
  /// ObjectPath.h).
  GameObject* findByPath(std::string_view path) const;
  /// First component of class T on an active object.
  template <class T>
  T* findObjectOfType() const;
  /// Same, by registered class name (or a base class's).
  Component* findObjectOfType(std::string_view className) const;
  /// Visits every live object, depth first from the roots; `visit` returns false to stop.
  void forEachObject(const std::function<bool(GameObject&)>& visit) const;

  // --- named calls ---------------------------------------------------------------------------
  /// Calls `method` on every component of `target` that has it (disabled ones included).
  /// Returns false (and logs one line) when no component has it.
  bool sendMessage(GameObject& target, std::string_view method, const ObjectRef& arg = {});
  /// Calls `method` on one component; false when it has no such method.
  bool callMethod(Component& c, std::string_view method, const ObjectRef& arg = {});
  void invoke(Component& c, std::string_view method, float seconds);
  void cancelInvoke(Component& c, std::string_view method = {});
  bool isInvoking(const Component& c, std::string_view method) const;
  int pendingInvokeCount() const { return static_cast<int>(invokes_.size() - deadInvokes_); }
  bool startRoutine(Component& c, std::string_view name);
  void startRoutine(Component& c, std::string_view name, Routine routine);
  void stopRoutine(Component& c, std::string_view name);
  void stopAllRoutines(Component& c);
  int runningRoutineCount() const { return static_cast<int>(routines_.size()); }

  // --- time ----------------------------------------------------------------------------------
  double time() const { return time_; }
  float deltaTime() const { return static_cast<float>(kStep * timeScale_); }
  uint64_t frame() const { return frame_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  /// Runs one fixed step (see the top of this file).
  void step();
  /// Registers work that runs at the start of every step (download polls, the ad network).
  void addFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

  // --- subsystems ------------------------------------------------------------------------------
  TweenManager& tweens() { return *tweens_; }
  SceneManager& scenes() { return *scenes_; }
  PointerInput& input() { return *input_; }
  Services& services() { return services_; }
  /// The components kept once per class in this engine (Singletons.h).
  Singletons& singletons() { return singletons_; }
  const Singletons& singletons() const { return singletons_; }
  Trace& trace() { return trace_; }
  /// What handles carry to name this engine (EngineTable.h).
  EngineId handleId() const { return entry_.id; }
  void log(std::string_view text) { trace_.log(text); }

  /// Runs `fn` as an entry point of component `c`: anything it throws is logged with scene,
  /// object, component and `method`, and ends just this call. Returns false when it threw.
  template <class F>
  bool guarded(const Component* c, std::string_view method, F&& fn);
  void reportError(const Component* c, std::string_view method, std::string_view what);

 private:
  friend class GameObject;
  friend class Component;
  struct ObjectSlot {
    uint32_t gen = 1;
    std::unique_ptr<GameObject> object;
  };
  struct ComponentSlot {
    uint32_t gen = 1;
    std::unique_ptr<Component> component;
  };
  struct Invoke {
    SlotId component;
    std::string method;
    double due;
    uint64_t seq;
  };
  struct RoutineEntry {
    SlotId component;
    std::string name;
    Routine routine;
    uint64_t seq;
    uint64_t lastFrame;  // the step it last ran in
  };

  void setEffectiveEnabled(Component& c, bool on);
  void activationChanged(GameObject& o);  // after activeInHierarchy changed for o's subtree
  void destroyRecursive(GameObject& o, bool runLifecycle);
  void destroySubtree(GameObject& o, bool runLifecycle);
  void releaseComponent(Component& c, bool runLifecycle);
  void runStarts();
  void runUpdates();
  void runInvokes();
  void runRoutines();
  void runGUI();
  void freeDestroyed();
  void detachFromParent(GameObject& o);
  void compactRoots() const;
  void dropInvokeAt(uint32_t at);
  void compactInvokes();
  size_t positionAmongSiblings(const GameObject& o) const;
  GameObject* findIn(GameObject& o, std::string_view name) const;
  bool forEachIn(GameObject& o, const std::function<bool(GameObject&)>& visit) const;

  // First of the members: the engine has its id before any part of it is made, and keeps the
  // table slot until the last part is gone (also when a part's constructor throws).
  struct TableEntry {
    explicit TableEntry(Engine& engine);
    ~TableEntry();
    TableEntry(const TableEntry&) = delete;
    TableEntry& operator=(const TableEntry&) = delete;
    EngineId id;
  };
  TableEntry entry_;

  std::vector<ObjectSlot> objects_;
  std::vector<uint32_t> freeObjects_;
  std::vector<ComponentSlot> components_;
  std::vector<uint32_t> freeComponents_;
  // Destroyed roots stay in the list (their ids read as missing) until compactRoots().
  mutable std::vector<SlotId> roots_;
  mutable size_t deadRoots_ = 0;
  struct ClassList {
    std::vector<Component*> live;
    bool dirty = false;  // holds destroyed components
  };
  std::unordered_map<const ClassInfo*, ClassList> instances_;
  // Components in creation order, of the classes that have an update / an onGUI.
  std::vector<SlotId> updateOrder_;
  std::vector<SlotId> guiOrder_;
  std::vector<SlotId> pendingStart_;
  std::vector<std::unique_ptr<GameObject>> doomedObjects_;
  std::vector<std::unique_ptr<Component>> doomedComponents_;
  // Pending delayed calls. A call that ran or was cancelled leaves a null component behind
  // until the list is compacted, so cancelling and running many stay linear.
  std::vector<Invoke> invokes_;
  size_t deadInvokes_ = 0;
  // By component slot index: where that component's pending calls sit in invokes_.
  std::vector<std::vector<uint32_t>> invokesOf_;
  std::vector<uint32_t> dueCalls_;  // the step's due calls, by position, in calling order
  std::vector<RoutineEntry> routines_;
  std::vector<std::function<void()>> frameHooks_;
  uint64_t seq_ = 0;
  uint64_t creationCounter_ = 0;
  uint64_t structureVersion_ = 0;

  double time_ = 0;
  uint64_t frame_ = 0;
  float timeScale_ = 1;

  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<PointerInput> input_;
  Services services_;
  Singletons singletons_{*this};
  Trace trace_;
};

/// A copy of a component list for walking it while the steps it runs change the original;
/// kept on the stack for the usual handful, so hot paths do not allocate.
class ComponentSnapshot {
 public:
  explicit ComponentSnapshot(const std::vector<Component*>& list) : size_(list.size()) {
    if (size_ > kLocal) {
      heap_ = list;
      data_ = heap_.data();
    } else {
      std::copy(list.begin(), list.end(), local_);
      data_ = local_;
    }
  }
  // It points into itself: a copy would point into the original.
  ComponentSnapshot(const ComponentSnapshot&) = delete;
  ComponentSnapshot& operator=(const ComponentSnapshot&) = delete;
  Component* const* begin() const { return data_; }
  Component* const* end() const { return data_ + size_; }
  size_t size() const { return size_; }

 private:
  static constexpr size_t kLocal = 16;
  Component* local_[kLocal];
  std::vector<Component*> heap_;
  Component** data_;
  size_t size_;
};

template <class F>
bool Engine::guarded(const Component* c, std::string_view method, F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    reportError(c, method, e.what());
  }
  return false;
}

}  // namespace sw

#include "platform/core/Registry.h"

namespace sw {

template <class T>
T& Engine::addComponent(GameObject& object) {
  const ClassInfo* cls = Registry::instance().find(typeid(T));
  if (!cls) throw DataError("component class not registered");
  return static_cast<T&>(addComponent(object, *cls));
}

template <class T>
T* Engine::findObjectOfType() const {
  T* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    found = o.getComponent<T>();
    return found == nullptr;
  });
  return found;
}

}  // namespace sw
