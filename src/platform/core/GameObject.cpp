/*
 * Turns handles into live objects and keeps the object tree, with world transforms computed from
 * it on demand. Objects name their parent and children by slot id, and each step along the tree
 * asks the engine for the object, so an id that no longer resolves reads as null. Reparenting and
 * activation changes end in the engine's activationChanged. Removed children leave gaps that stay
 * until the list is next read by index.
 */
#include "platform/core/GameObject.h"

#include <charconv>

#include "platform/core/Engine.h"
#include "platform/core/EngineTable.h"

namespace sw {

ObjectRef::ObjectRef(const Engine* engine, SlotId id) : engine_(engine ? engine->handleId() : EngineId{}), id_(id) {}

Engine* ObjectRef::engine() const { return EngineTable::find(engine_); }

GameObject* ObjectRef::get() const {
  const Engine* e = EngineTable::find(engine_);
  return e ? e->object(id_) : nullptr;
}

GameObject& ObjectRef::operator*() const {
  GameObject* o = get();
  // A null id means the handle was never set; any other id that finds nothing is reported as
  // destroyed.
  if (!o) throw MissingReference(id_.isNull() ? "object reference not set" : "object was destroyed");
  return *o;
}

ComponentRef::ComponentRef(const Engine* engine, SlotId id)
    : engine_(engine ? engine->handleId() : EngineId{}), id_(id) {}

Engine* ComponentRef::engine() const { return EngineTable::find(engine_); }

Component* ComponentRef::get() const {
  const Engine* e = EngineTable::find(engine_);
  return e ? e->component(id_) : nullptr;
}

GameObject::GameObject(Engine& engine, SlotId id, std::string name)
    : engine_(&engine), engineId_(engine.handleId()), id_(id), name_(std::move(name)) {}

void GameObject::setActive(bool active) {
  // Setting the value it already has returns here, so activationChanged runs only on a real
  // change.
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  engine_->activationChanged(*this);
}

ObjectRef GameObject::parent() const { return ObjectRef(engineId_, parent_); }

GameObject& GameObject::child(int index) const {
  // Compact first: childCount() leaves out the gaps, so an index within range could otherwise land
  // on a null id.
  if (deadChildren_) compactChildren();
  if (index < 0 || index >= childCount())
    throw MissingReference("child " + std::to_string(index) + " of \"" + name_ + "\" does not exist (it has " +
                           std::to_string(childCount()) + ")");
  return *engine_->object(children_[static_cast<size_t>(index)]);
}

ObjectRef GameObject::childRef(int index) const { return child(index).ref(); }

void GameObject::setParent(GameObject* parent) {
  // Detach while parent_ and siblingAt_ still describe the old place; both are overwritten below.
  engine_->detachFromParent(*this);
  if (parent) {
    parent_ = parent->id_;
    // The place counts gaps too, so it comes from the list's size, not childCount().
    siblingAt_ = static_cast<uint32_t>(parent->children_.size());
    parent->children_.push_back(id_);
  } else {
    parent_ = {};
    siblingAt_ = static_cast<uint32_t>(engine_->roots_.size());
    engine_->roots_.push_back(id_);
  }
  engine_->activationChanged(*this);
}

// Slides live ids down over the gaps, keeping their order. With A, null, B, null, C and
// firstDeadChild_ 1, B moves to place 1 and C to 2, then the list shrinks to 3. Each moved child's
// siblingAt_ must follow, or sibling comparisons would use stale places.
void GameObject::compactChildren() const {
  size_t kept = firstDeadChild_;
  for (size_t k = firstDeadChild_; k < children_.size(); ++k) {
    GameObject* o = engine_->object(children_[k]);
    if (!o) continue;
    o->siblingAt_ = static_cast<uint32_t>(kept);
    children_[kept++] = children_[k];
  }
  children_.resize(kept);
  deadChildren_ = 0;
  firstDeadChild_ = static_cast<uint32_t>(kept);
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (SlotId c : children_) {
    GameObject* o = engine_->object(c);
    if (!o) continue;
    if (o->name_ == name) return o;
    // A child's whole subtree is searched before its next sibling, so a deep match can win over a
    // later direct child.
    if (GameObject* deeper = o->findChild(name)) return deeper;
  }
  return nullptr;
}

Vec3 GameObject::positionUnderParent() const {
  GameObject* p = engine_->object(parent_);
  return p ? p->localToWorld(transform_.localPosition) : transform_.localPosition;
}

void GameObject::setPositionUnderParent(Vec3 world) {
  GameObject* p = engine_->object(parent_);
  transform_.localPosition = p ? p->worldToLocal(world) : world;
}

Quat GameObject::rotation() const {
  GameObject* p = engine_->object(parent_);
  return p ? p->rotation() * transform_.localRotation : transform_.localRotation;
}

void GameObject::setRotation(Quat world) {
  GameObject* p = engine_->object(parent_);
  // Cancels the parent's rotation on the left, so rotation() multiplies back to the requested
  // world value.
  transform_.localRotation = p ? p->rotation().inverse() * world : world;
}

Vec3 GameObject::lossyScale() const {
  GameObject* p = engine_->object(parent_);
  return p ? scaled(p->lossyScale(), transform_.localScale) : transform_.localScale;
}

void GameObject::worldPose(Vec3& pos, Quat& rot, Vec3& scale) const {
  const GameObject* p = engine_->object(parent_);
  if (!p) {
    pos = transform_.localPosition;
    rot = transform_.localRotation;
    scale = transform_.localScale;
    return;
  }
  // Fills the outputs with the parent's pose first. The position step needs that rotation and
  // scale, so it must come before either is updated: parent at x 10 with scale 2 and no rotation,
  // local x 3, gives 16.
  p->worldPose(pos, rot, scale);
  // In the order position(), rotation() and lossyScale() compute them, so the floats agree.
  pos = pos + rot.rotate(scaled(scale, transform_.localPosition));
  rot = rot * transform_.localRotation;
  scale = scaled(scale, transform_.localScale);
}

Vec3 GameObject::localToWorld(Vec3 local) const {
  return position() + rotation().rotate(scaled(lossyScale(), local));
}

Vec3 GameObject::worldToLocal(Vec3 world) const {
  // Undoes localToWorld in reverse: translation, rotation, then scale. An axis with zero scale
  // gives 0.
  return unscaled(rotation().inverse().rotate(world - position()), lossyScale());
}

void GameObject::markSurvivesSceneLoad() {
  GameObject* root = this;
  while (GameObject* p = engine_->object(root->parent_)) root = p;
  root->survives_ = true;
}

Component* GameObject::getComponent(std::string_view className) const {
  for (Component* c : components_) {
    if (c->className() == className) return c;
  }
  return nullptr;
}

}  // namespace sw
