#pragma once
// A scene object: a name, its own active flag, an ordered list of children, a transform
// and its components. Objects are owned by the Engine; game code holds ObjectRef handles.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace sw {

class Component;
struct ClassInfo;

/// Local transform; world values are derived from the parent chain on demand.
struct Transform {
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};
};

class GameObject {
 public:
  GameObject(Engine& engine, SlotId id, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  ObjectRef ref() const { return ObjectRef(engineId_, id_); }
  SlotId id() const { return id_; }
  Engine& engine() const { return *engine_; }

  // --- activation -----------------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  /// True when this object and all its ancestors are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Sets the own active flag; enable/disable steps of the affected components run at once.
  void setActive(bool active);
  bool destroyed() const { return destroyed_; }

  // --- hierarchy --------------------------------------------------------------------
  /// The parent, or a null ref for a root object.
  ObjectRef parent() const;
  int childCount() const { return static_cast<int>(children_.size() - deadChildren_); }
  /// Child by index; throws MissingReference when the index is out of range.
  GameObject& child(int index) const;
  ObjectRef childRef(int index) const;
  const std::vector<SlotId>& childIds() const {
    if (deadChildren_) compactChildren();
    return children_;
  }
  /// Moves this object under `parent` (null: to the root), appended after its children.
  /// The local transform is kept as it is (the world position may change).
  void setParent(GameObject* parent);
  /// First child (depth first) with this name, active or not.
  GameObject* findChild(std::string_view name) const;

  // --- transform --------------------------------------------------------------------
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Vec3 localPosition() const { return transform_.localPosition; }
  void setLocalPosition(Vec3 p) { transform_.localPosition = p; }
  Vec3 localScale() const { return transform_.localScale; }
  void setLocalScale(Vec3 s) { transform_.localScale = s; }
  Quat localRotation() const { return transform_.localRotation; }
  void setLocalRotation(Quat q) { transform_.localRotation = q; }
  Vec3 position() const {  // world
    return parent_.isNull() ? transform_.localPosition : positionUnderParent();
  }
  void setPosition(Vec3 world) {
    // A root's world position is its local one; tweens write thousands of these a step.
    if (parent_.isNull()) transform_.localPosition = world;
    else setPositionUnderParent(world);
  }
  Quat rotation() const;  // world
  void setRotation(Quat world);
  /// World scale as the product of local scales (rotation ignored).
  Vec3 lossyScale() const;
  /// World position, rotation and lossy scale from one walk up the parent chain; the same
  /// values as position(), rotation() and lossyScale().
  void worldPose(Vec3& position, Quat& rotation, Vec3& scale) const;
  /// Maps a point in this object's local space to world space.
  Vec3 localToWorld(Vec3 local) const;
  Vec3 worldToLocal(Vec3 world) const;

  // --- survival -----------------------------------------------------------------------
  bool survivesSceneLoad() const { return survives_; }
  /// Marks the root of this object to survive scene loads (children go with their root).
  void markSurvivesSceneLoad();

  // --- components ---------------------------------------------------------------------
  const std::vector<Component*>& components() const { return components_; }
  /// First component of class T (or derived), enabled or not; nullptr when none.
  template <class T>
  T* getComponent() const {
    for (Component* c : components_)
      if (auto* t = dynamicAs<T>(c)) return t;
    return nullptr;
  }
  /// `c` as a T (or a class derived from it), else null: dynamic_cast's answer, learnt once
  /// per class (hot walks over every component, as the renderer's, ask it of each).
  template <class T>
  static T* componentAs(Component* c) {
    return dynamicAs<T>(c);
  }
  /// First component whose registered class (or a base class) is `className`.
  Component* getComponent(std::string_view className) const;
  /// First component of class T on this object or its descendants (active ones only unless
  /// includeInactive).
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;

  // engine-internal
  int sceneIndex = -1;      // build index of the scene that made it, -1 runtime
  uint64_t creationOrder = 0;

 private:
  friend class Engine;
  template <class T>
  static T* dynamicAs(Component* c);
  Vec3 positionUnderParent() const;
  void setPositionUnderParent(Vec3 world);
  /// Drops the places children left behind (see children_).
  void compactChildren() const;

  Engine* engine_;
  EngineId engineId_;
  SlotId id_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool survives_ = false;
  // The parent beside the transform: a world position read or write needs both.
  SlotId parent_;
  Transform transform_;
  // A child that leaves (moved or destroyed) leaves a null id in its place until the list is
  // next read by index, so removing many children, or many roots, stays linear. Walks skip
  // the null ids; the order of the others never changes.
  mutable std::vector<SlotId> children_;
  mutable uint32_t deadChildren_ = 0;
  mutable uint32_t firstDeadChild_ = 0;  // no null id before this place
  // Where this object sits in its parent's list (or the root list): places only grow along a
  // list, so comparing them orders siblings without a search.
  uint32_t siblingAt_ = 0;
  std::vector<Component*> components_;
};

}  // namespace sw
