/*
 * Holds the game's objects and components and runs them step by step. Both live in slots named by
 * an index and a generation; destroying one raises the generation, so old ids stop resolving,
 * while the memory stays until freeDestroyed near the end of the step. step() sets the order:
 * input, starts, updates, delayed calls, routines, tweens, GUI, then cleanup and scene loads.
 * Component steps run through guarded and may add, destroy or move things meanwhile, so lists are
 * copied, walked by index or blanked in place rather than edited under a loop.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/EngineTable.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Registry.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"

namespace sw {

Engine::TableEntry::TableEntry(Engine& engine) : id(EngineTable::add(engine)) {}

// Covers a constructor that throws after entry_ was made; otherwise ~Engine has already removed
// this id.
Engine::TableEntry::~TableEntry() { EngineTable::remove(id); }

Engine::Engine()
    : entry_(*this),
      tweens_(std::make_unique<TweenManager>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)),
      input_(std::make_unique<PointerInput>(*this)) {
  trace_.setClock(&time_, &frame_);
}

Engine::~Engine() {
  // Every handle of this engine reads as missing from here on, also in the destructors below.
  EngineTable::remove(entry_.id);
  // Tear down without running game steps: nothing may call out of an engine that is going.
  routines_.clear();
  invokes_.clear();
  invokesOf_.clear();
  instances_.clear();
  // Objects go before components here, so a component's destructor must not touch its
  // gameObject().
  for (auto& slot : objects_) slot.object.reset();
  for (auto& slot : components_) slot.component.reset();
}

// --- objects and components ------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, GameObject* parent, bool active) {
  // A freed slot is taken first. Its generation was raised when its last object was destroyed, so
  // ids of that object do not match the new one.
  uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = static_cast<uint32_t>(objects_.size());
    objects_.emplace_back();
  }
  auto& slot = objects_[index];
  slot.object = std::make_unique<GameObject>(*this, SlotId{index, slot.gen}, std::move(name));
  GameObject& o = *slot.object;
  ++structureVersion_;
  o.creationOrder = ++creationCounter_;
  o.sceneIndex = scenes_->currentIndex();
  o.activeSelf_ = active;
  o.activeInHierarchy_ = active;
  if (parent) {
    o.parent_ = parent->id_;
    // The object notes its own place in the list, so that leaving it later needs no search.
    o.siblingAt_ = static_cast<uint32_t>(parent->children_.size());
    parent->children_.push_back(o.id_);
    o.activeInHierarchy_ = active && parent->activeInHierarchy_;
  } else {
    o.siblingAt_ = static_cast<uint32_t>(roots_.size());
    roots_.push_back(o.id_);
  }
  return o;
}

// The component is fully wired to its engine, object, class and id before awake can run, since
// awake may use any of them. With `awaken` false, awakenComponent has to be called later for the
// component to come alive.
Component& Engine::addComponent(GameObject& object, const ClassInfo& cls, bool awaken) {
  uint32_t index;
  if (!freeComponents_.empty()) {
    index = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    index = static_cast<uint32_t>(components_.size());
    components_.emplace_back();
  }
  auto& slot = components_[index];
  slot.component = cls.create();
  Component& c = *slot.component;
  c.engine_ = this;
  c.engineId_ = entry_.id;
  c.object_ = &object;
  c.class_ = &cls;
  c.id_ = SlotId{index, slot.gen};
  c.kinship_ = &cls.kinship;
  ++structureVersion_;
  object.components_.push_back(&c);
  instances_[&cls].live.push_back(&c);
  // Order of adding, across all objects, is the order of updates; a reused slot does not change
  // it, because ids are appended here.
  if (cls.updates) updateOrder_.push_back(c.id_);
  if (cls.drawsGUI) guiOrder_.push_back(c.id_);
  if (awaken) awakenComponent(c);
  return c;
}

// Does nothing while the object is inactive; activationChanged comes back here when it turns
// active. A disabled component still gets awake, but no onEnable. The flag is set before the call
// so that a nested activation cannot run awake twice, and the state is read again afterwards
// because awake may have destroyed or disabled the component.
void Engine::awakenComponent(Component& c) {
  if (c.destroyed_ || c.awoken_ || !c.object_->activeInHierarchy()) return;
  c.awoken_ = true;
  guarded(&c, "Awake", [&] { c.awake(); });
  if (!c.destroyed_ && c.enabled_ && c.object_->activeInHierarchy()) setEffectiveEnabled(c, true);
}

// The one place that tells a component its effective state. enabledState_ changes before the step
// runs, so a nested call with the same state returns early and each change is told once.
void Engine::setEffectiveEnabled(Component& c, bool on) {
  if (c.enabledState_ == on || c.destroyed_) return;
  c.enabledState_ = on;
  if (on) {
    // A component switched off and on before its start is queued twice; runStarts skips the second
    // entry by started_.
    if (!c.started_) pendingStart_.push_back(c.id_);
    guarded(&c, "OnEnable", [&] { c.onEnable(); });
  } else {
    guarded(&c, "OnDisable", [&] { c.onDisable(); });
  }
}

// Works out the object's effective state from its parent and its own flag, so both must be up to
// date before the call. When the result is the same as before, the whole branch below is left
// alone, since nothing changes for it either.
void Engine::activationChanged(GameObject& o) {
  if (o.destroyed_) return;
  GameObject* p = object(o.parent_);
  const bool now = (!p || p->activeInHierarchy_) && o.activeSelf_;
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  // Copies: the steps below may add or remove components and children.
  const ComponentSnapshot comps(o.components_);
  for (Component* c : comps) {
    if (o.activeInHierarchy_ != now) return;  // a step flipped it again and ran its own steps
    // The copied pointer is still readable after a destroy, because the memory waits for
    // freeDestroyed.
    if (c->destroyed_) continue;
    if (now) {
      if (!c->awoken_) awakenComponent(*c);
      else if (c->enabled_) setEffectiveEnabled(*c, true);
    } else {
      setEffectiveEnabled(*c, false);
    }
  }
  const std::vector<SlotId> kids = o.children_;
  for (SlotId k : kids) {
    if (o.activeInHierarchy_ != now) return;
    GameObject* ko = object(k);
    // An earlier step may have destroyed this child or moved it to another parent; only a child
    // still under `o` follows its state.
    if (ko && ko->parent_ == o.id_) activationChanged(*ko);
  }
}

namespace {
// Lists with this many places left behind, and more of them than live entries, are compacted
// when the next one leaves: a list that is never read does not grow without end.
constexpr size_t kFewDead = 16;

// Where `o` sits in `list`: its own note of it (kept right by every change of the list).
size_t placeIn(const std::vector<SlotId>& list, SlotId id, uint32_t at) {
  // The note is used only if the list agrees with it; otherwise the list is searched. An id that
  // is not there gives the list's size, which callers that write must check for.
  if (at < list.size() && list[at] == id) return at;
  return static_cast<size_t>(std::find(list.begin(), list.end(), id) - list.begin());
}
}  // namespace

// Blanks the object's place instead of erasing it, so that the siblings' notes stay right and
// leaving costs no shift. Afterwards the object has no parent and is in no list, so the caller
// must insert it somewhere or destroy it.
void Engine::detachFromParent(GameObject& o) {
  ++structureVersion_;
  if (o.parent_.isNull()) {
    const size_t at = placeIn(roots_, o.id_, o.siblingAt_);
    if (at < roots_.size()) {
      roots_[at] = {};
      ++deadRoots_;
      // With 40 places, 17 dead ones are past kFewDead but 34 is not above 40, so nothing happens;
      // at 21 dead, 42 is above 40 and the list is compacted.
      if (deadRoots_ > kFewDead && deadRoots_ * 2 > roots_.size()) compactRoots();
    }
  } else {
    const GameObject& p = *objects_[o.parent_.index].object;
    const size_t at = placeIn(p.children_, o.id_, o.siblingAt_);
    if (at < p.children_.size()) {
      p.children_[at] = {};
      if (p.deadChildren_++ == 0 || at < p.firstDeadChild_) p.firstDeadChild_ = static_cast<uint32_t>(at);
      if (p.deadChildren_ > kFewDead && p.deadChildren_ * 2 > p.children_.size()) p.compactChildren();
    }
  }
  o.parent_ = {};
}

const std::vector<SlotId>& Engine::roots() const {
  if (deadRoots_) compactRoots();
  return roots_;
}

// Sweeps out blanked places and destroyed roots alike, since neither id resolves. The rest move
// up, so each root's note of its place is written again.
void Engine::compactRoots() const {
  std::erase_if(roots_, [&](SlotId id) { return object(id) == nullptr; });
  for (size_t k = 0; k < roots_.size(); ++k) object(roots_[k])->siblingAt_ = static_cast<uint32_t>(k);
  deadRoots_ = 0;
}

// Components of exactly this class, not of classes derived from it. Those destroyed in this step
// stay listed until freeDestroyed, so callers must check destroyed().
const std::vector<Component*>& Engine::instancesOf(const ClassInfo& cls) const {
  static const std::vector<Component*> kNone;
  auto it = instances_.find(&cls);
  return it == instances_.end() ? kNone : it->second.live;
}

size_t Engine::positionAmongSiblings(const GameObject& o) const {
  // Places left behind keep the order of the rest, so the place itself orders siblings.
  const auto& list = o.parent_.isNull() ? roots_ : objects_[o.parent_.index].object->children_;
  return placeIn(list, o.id_, o.siblingAt_);
}

bool Engine::walksBefore(const GameObject& a, const GameObject& b) const {
  if (&a == &b) return false;
  // Each object's chain from its root; below the last shared ancestor the two chains part
  // at siblings, and the one earlier in their list comes first. An ancestor comes before
  // its descendants.
  auto chain = [this](const GameObject& o) {
    std::vector<const GameObject*> up;
    for (const GameObject* p = &o; p; p = object(p->parent_)) up.push_back(p);
    std::reverse(up.begin(), up.end());
    return up;
  };
  const auto ca = chain(a), cb = chain(b);
  size_t i = 0;
  while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
  if (i == ca.size()) return true;   // a is an ancestor of b
  if (i == cb.size()) return false;  // b is an ancestor of a
  // With no shared ancestor i is 0, and the places of the two roots decide.
  return positionAmongSiblings(*ca[i]) < positionAmongSiblings(*cb[i]);
}

void Engine::destroy(GameObject& o) {
  if (o.destroyed_) return;
  destroyRecursive(o, true);
}

// Like destroy, but without onDisable or onDestroy on the components.
void Engine::discard(GameObject& o) {
  if (o.destroyed_) return;
  destroyRecursive(o, false);
}

void Engine::destroyRecursive(GameObject& o, bool runLifecycle) {
  if (o.destroyed_) return;
  if (o.parent_.isNull()) {
    // Searching the root list for each of many destroyed roots would be quadratic; the entry
    // reads as missing once the subtree is destroyed and is swept out later.
    ++structureVersion_;
    ++deadRoots_;
  } else {
    detachFromParent(o);
  }
  destroySubtree(o, runLifecycle);
}

// Marks the object first, so that a destroy of it from one of the steps below returns at once.
// Children go before the object's own components, and the generation is raised last: handles to
// this object still resolve while its components run onDestroy, but those to its children no
// longer do.
void Engine::destroySubtree(GameObject& o, bool runLifecycle) {
  ++structureVersion_;
  o.destroyed_ = true;
  const std::vector<SlotId> kids = o.children_;
  for (SlotId k : kids)
    if (GameObject* ko = object(k)) destroySubtree(*ko, runLifecycle);
  const std::vector<Component*> comps = o.components_;
  for (Component* c : comps) releaseComponent(*c, runLifecycle);
  o.components_.clear();
  tweens_->dropObject(o.id_);
  input_->forget(o.id_);
  auto& slot = objects_[o.id_.index];
  // A generation that wraps skips 0 and goes on at 1.
  slot.gen = slot.gen + 1 == 0 ? 1 : slot.gen + 1;
  doomedObjects_.push_back(std::move(slot.object));
}

void Engine::destroy(Component& c) {
  if (c.destroyed_) return;
  // Leaves the object's list before its last steps run, so a message sent to the object from
  // onDestroy does not reach this component.
  auto& list = c.object_->components_;
  list.erase(std::remove(list.begin(), list.end(), &c), list.end());
  ++structureVersion_;
  releaseComponent(c, true);
}

void Engine::releaseComponent(Component& c, bool runLifecycle) {
  if (c.destroyed_) return;
  ++structureVersion_;
  if (runLifecycle) {
    // Must come before destroyed_ is set, as setEffectiveEnabled ignores destroyed components.
    // onDisable runs only if the component was told it is enabled, onDestroy only if it was
    // awoken.
    setEffectiveEnabled(c, false);
    if (c.awoken_) guarded(&c, "OnDestroy", [&] { c.onDestroy(); });
  }
  c.destroyed_ = true;
  auto& slot = components_[c.id_.index];
  slot.gen = slot.gen + 1 == 0 ? 1 : slot.gen + 1;
  singletons_.release(c.id_);
  // The pointer stays in the class's list, marked for sweeping, so that a loop over that list is
  // not disturbed.
  instances_[c.class_].dirty = true;
  doomedComponents_.push_back(std::move(slot.component));
}

// If slot 7 held generation 3 and its object was destroyed, the slot is at 4: an id of 7 and 3
// gives nullptr, also after a new object has moved in.
GameObject* Engine::object(SlotId id) const {
  if (id.isNull() || id.index >= objects_.size()) return nullptr;
  const auto& slot = objects_[id.index];
  return slot.gen == id.gen ? slot.object.get() : nullptr;
}

Component* Engine::component(SlotId id) const {
  if (id.isNull() || id.index >= components_.size()) return nullptr;
  const auto& slot = components_[id.index];
  return slot.gen == id.gen ? slot.component.get() : nullptr;
}

// --- lookups --------------------------------------------------------------------------------

GameObject* Engine::findIn(GameObject& o, std::string_view name) const {
  // An inactive object hides its whole branch, as nothing below it can be active in the hierarchy.
  // The search goes depth first, a parent before its children.
  if (!o.activeInHierarchy_) return nullptr;
  if (o.name_ == name) return &o;
  for (SlotId k : o.children_)
    if (GameObject* ko = object(k))
      if (GameObject* hit = findIn(*ko, name)) return hit;
  return nullptr;
}

GameObject* Engine::find(std::string_view name) const {
  for (SlotId r : roots_)
    if (GameObject* o = object(r))
      if (GameObject* hit = findIn(*o, name)) return hit;
  return nullptr;
}

GameObject* Engine::findByPath(std::string_view path) const { return objectAtPath(*this, path); }

// A visitor that returns false ends the whole walk, not just this branch. Inactive objects are
// visited too.
bool Engine::forEachIn(GameObject& o, const std::function<bool(GameObject&)>& visit) const {
  if (!visit(o)) return false;
  // By index, re-reading the list: a visitor may add or remove children, and this walk runs
  // on hot paths (picking, camera lookup), so it copies nothing.
  for (size_t i = 0; i < o.children_.size(); ++i)
    if (GameObject* ko = object(o.children_[i]))
      if (!forEachIn(*ko, visit)) return false;
  return true;
}

void Engine::forEachObject(const std::function<bool(GameObject&)>& visit) const {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (GameObject* o = object(roots_[i]))
      if (!forEachIn(*o, visit)) return;
}

Component* Engine::findObjectOfType(std::string_view className) const {
  Component* found = nullptr;
  forEachObject([&](GameObject& o) {
    // True means carry on: an inactive object is passed over without ending the search.
    if (!o.activeInHierarchy()) return true;
    found = o.getComponent(className);
    return found == nullptr;
  });
  return found;
}

// --- named calls ------------------------------------------------------------------------------

bool Engine::callMethod(Component& c, std::string_view method, const ObjectRef& arg) {
  const MethodInfo* m = c.class_->method(method);
  // False means that the class has no such method. A method that throws still counts as called,
  // because guarded deals with the error.
  if (!m) return false;
  guarded(&c, method, [&] { m->call(c, arg); });
  return true;
}

bool Engine::sendMessage(GameObject& target, std::string_view method, const ObjectRef& arg) {
  bool reached = false;
  const ComponentSnapshot comps(target.components_);  // a called method may add or remove components
  for (Component* c : comps) {
    if (c->destroyed_) continue;
    reached |= callMethod(*c, method, arg);
  }
  if (!reached) trace_.log("named call " + std::string(method) + " on \"" + target.name_ + "\" reached nobody");
  return reached;
}

// A negative delay counts as 0. A call with no delay made in an update still runs in the same
// step, since runInvokes comes after the updates; seq_ keeps calls due at the same time in the
// order they were made.
void Engine::invoke(Component& c, std::string_view method, float seconds) {
  const auto at = static_cast<uint32_t>(invokes_.size());
  invokes_.push_back(Invoke{c.id_, std::string(method), time_ + std::max(0.0f, seconds), ++seq_});
  if (c.id_.index >= invokesOf_.size()) invokesOf_.resize(c.id_.index + 1);
  invokesOf_[c.id_.index].push_back(at);
}

// Takes the call out of its component's list but leaves a blank entry in invokes_, so the
// positions held by other lists and by dueCalls_ stay right.
void Engine::dropInvokeAt(uint32_t at) {
  Invoke& call = invokes_[at];
  auto& mine = invokesOf_[call.component.index];
  mine.erase(std::find(mine.begin(), mine.end(), at));
  call.component = {};
  ++deadInvokes_;
}

void Engine::compactInvokes() {
  // Positions change: every list that names one is made again.
  for (const Invoke& call : invokes_)
    if (!call.component.isNull()) invokesOf_[call.component.index].clear();
  std::erase_if(invokes_, [&](const Invoke& i) { return i.component.isNull() || component(i.component) == nullptr; });
  for (size_t k = 0; k < invokes_.size(); ++k) invokesOf_[invokes_[k].component.index].push_back(static_cast<uint32_t>(k));
  deadInvokes_ = 0;
}

void Engine::cancelInvoke(Component& c, std::string_view method) {
  if (c.id_.index >= invokesOf_.size()) return;
  const auto& mine = invokesOf_[c.id_.index];
  // Backwards, because dropInvokeAt erases from this same list. An empty method name matches every
  // call of the component.
  for (size_t k = mine.size(); k-- > 0;) {
    const uint32_t at = mine[k];
    if (invokes_[at].component == c.id_ && (method.empty() || invokes_[at].method == method)) dropInvokeAt(at);
  }
}

// A delayed call is dropped before it runs, so a method asking about itself gets false unless
// another call to it is pending.
bool Engine::isInvoking(const Component& c, std::string_view method) const {
  if (c.id_.index >= invokesOf_.size()) return false;
  return std::any_of(invokesOf_[c.id_.index].begin(), invokesOf_[c.id_.index].end(), [&](uint32_t at) {
    return invokes_[at].component == c.id_ && (method.empty() || invokes_[at].method == method);
  });
}

void Engine::startRoutine(Component& c, std::string_view name, Routine routine) {
  if (!routine.valid()) return;
  const std::string ownName(name);  // `name` may point into the list that grows below
  // Entered with the current frame, so runRoutines does not resume it again in this step.
  routines_.push_back(RoutineEntry{c.id_, ownName, std::move(routine), ++seq_, frame_});
  const size_t at = routines_.size() - 1;
  // Runs to its first wait now, as the game expects of a routine start.
  const bool ok = guarded(&c, ownName, [&] { routines_[at].routine.resume(&time_); });
  // A finished or failed routine is only blanked; runRoutines or freeDestroyed erases it once no
  // loop stands on the list.
  if (!ok || routines_[at].routine.done()) routines_[at].component = {};
}

bool Engine::startRoutine(Component& c, std::string_view name) {
  const RoutineInfo* r = c.class_->routine(name);
  if (!r) {
    trace_.log("routine " + std::string(name) + " not found on " + c.class_->name);
    return false;
  }
  Routine routine;
  // A factory that throws starts nothing and gives false. An error in the routine's first stretch
  // still gives true, as the routine was found and made.
  if (!guarded(&c, name, [&] { routine = r->make(c); })) return false;
  startRoutine(c, name, std::move(routine));
  return true;
}

void Engine::stopRoutine(Component& c, std::string_view name) {
  // Only marked here: the routine may be the one running right now.
  for (auto& r : routines_)
    if (r.component == c.id_ && r.name == name) r.component = {};
}

void Engine::stopAllRoutines(Component& c) {
  for (auto& r : routines_)
    if (r.component == c.id_) r.component = {};
}

// Builds a line such as "Scene / Object / Class / Update: text". Without a component the object
// and class are left out.
void Engine::reportError(const Component* c, std::string_view method, std::string_view what) {
  std::string text = scenes_->currentName();
  if (c) {
    text += " / " + (c->object_ ? c->object_->name_ : std::string("?")) + " / " + c->class_->name;
  }
  text += " / ";
  text += method;
  text += ": ";
  text += what;
  trace_.error(text);
}

// --- the step ---------------------------------------------------------------------------------

void Engine::step() {
  // Time moves before anything runs, so the whole step sees one time. At a time scale of 0 the
  // time stands still, but updates and GUI still run.
  time_ += kStep * timeScale_;
  ++frame_;
  for (size_t i = 0; i < frameHooks_.size(); ++i) frameHooks_[i]();
  input_->dispatch();
  runStarts();
  runUpdates();
  runInvokes();
  runRoutines();
  tweens_->update(deltaTime());
  runGUI();
  // Near the end, so that pointers taken during the step stay readable through all of it. The
  // scene load follows, when no component step of this frame is still running.
  freeDestroyed();
  scenes_->applyPendingLoad();
}

void Engine::runStarts() {
  std::vector<SlotId> pending;
  // Swapped out, so a component enabled by one of these starts waits for the next step. One that
  // is disabled by now is dropped, and setEffectiveEnabled queues it again when it is enabled.
  pending.swap(pendingStart_);
  for (SlotId id : pending) {
    Component* c = component(id);
    if (!c || c->started_ || !c->enabledState_) continue;
    c->started_ = true;
    guarded(c, "Start", [&] { c->start(); });
  }
}

void Engine::runUpdates() {
  // The count is taken once: components added by an update are not reached in this loop. They have
  // not started either, so their first update follows their start in the next step.
  const size_t n = updateOrder_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = component(updateOrder_[i]);
    if (c && c->started_ && c->enabledState_) guarded(c, "Update", [&] { c->update(); });
  }
}

void Engine::runInvokes() {
  if (invokes_.size() == deadInvokes_) return;
  // time_ is a running sum of steps, and rounding could leave it a hair below a call's due time;
  // without the tolerance that call would run a step late.
  const double now = time_ + kTimeTolerance;
  dueCalls_.clear();
  for (size_t k = 0; k < invokes_.size(); ++k)
    if (!invokes_[k].component.isNull() && invokes_[k].due <= now) dueCalls_.push_back(static_cast<uint32_t>(k));
  if (!dueCalls_.empty()) {
    std::sort(dueCalls_.begin(), dueCalls_.end(), [this](uint32_t a, uint32_t b) {
      const Invoke &x = invokes_[a], &y = invokes_[b];
      return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    // Calls made while these run are appended (and wait for the next step), so positions hold
    // until the list is compacted below.
    for (uint32_t at : dueCalls_) {
      if (invokes_[at].component.isNull()) continue;  // cancelled by an earlier call of this step
      const SlotId id = invokes_[at].component;
      // Name and id are taken out first, because the called method may add calls and so move the
      // list's memory. The entry is dropped before the call, so a method can schedule itself
      // again.
      const std::string method = std::move(invokes_[at].method);
      dropInvokeAt(at);
      Component* c = component(id);
      if (!c) continue;  // its component was destroyed: the call goes with it
      if (!callMethod(*c, method)) trace_.log("delayed call " + method + " not found on " + c->class_->name);
    }
    dueCalls_.clear();
  }
  if (deadInvokes_ * 2 > invokes_.size()) compactInvokes();
}

void Engine::runRoutines() {
  // Routines started by others during this loop lie beyond n and have had their first run already.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = component(routines_[i].component);
    if (!c || routines_[i].routine.done()) {
      routines_[i].component = {};
      continue;
    }
    // A routine that already ran in this step (started by an update) waits for the next one.
    if (routines_[i].lastFrame == frame_ || !routines_[i].routine.ready(time_)) continue;
    routines_[i].lastFrame = frame_;
    const std::string name = routines_[i].name;  // the list may grow while it runs
    const bool ok = guarded(c, name, [&] { routines_[i].routine.resume(&time_); });
    if (!ok || routines_[i].routine.done()) routines_[i].component = {};
  }
  // Erased only after the loop, whose positions would otherwise shift.
  std::erase_if(routines_, [&](const RoutineEntry& r) { return component(r.component) == nullptr; });
}

// After the tweens, so onGUI sees what they set in this step.
void Engine::runGUI() {
  const size_t n = guiOrder_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = component(guiOrder_[i]);
    if (c && c->started_ && c->enabledState_) guarded(c, "OnGUI", [&] { c->onGUI(); });
  }
}

// Every list that names a destroyed component or root is swept before its slot is offered for
// reuse below. The class lists must be swept before the memory goes, since their test reads
// destroyed_ through the pointer.
void Engine::freeDestroyed() {
  if (doomedObjects_.empty() && doomedComponents_.empty()) return;
  std::erase_if(routines_, [&](const RoutineEntry& r) { return component(r.component) == nullptr; });
  compactInvokes();
  std::erase_if(updateOrder_, [&](SlotId id) { return component(id) == nullptr; });
  std::erase_if(guiOrder_, [&](SlotId id) { return component(id) == nullptr; });
  for (auto& [cls, list] : instances_) {
    if (!list.dirty) continue;
    std::erase_if(list.live, [](const Component* c) { return c->destroyed_; });
    list.dirty = false;
  }
  if (deadRoots_) compactRoots();
  for (auto& o : doomedObjects_) freeObjects_.push_back(o->id_.index);
  for (auto& c : doomedComponents_) freeComponents_.push_back(c->id_.index);
  // Components go first, so that their destructors still find the object they sat on.
  doomedComponents_.clear();
  doomedObjects_.clear();
}

}  // namespace sw
