/*
 * Builds game objects from JSON scenes, from prefabs or from live objects without waking their
 * components, and returns them staged for awaken to start. Scenes and prefabs pass through a
 * Pending in a fixed order: build creates the whole tree and queues the fields of each component,
 * setFields reads the queue, and checkCalls looks up the methods that clicks and clip events name.
 * Because fields wait until the tree stands, they can refer to objects written later in the file.
 * A clone needs no file: it writes and reads back each field, with old ids mapped to new ones.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/components/AnimationPlayer.h"
#include "platform/components/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Registry.h"

namespace sw {

using nlohmann::json;

namespace {

// Parses "@index.gen" (a written live reference) into a slot id.
bool parseHandleId(const std::string& id, SlotId& out) {
  // The shortest handle is four characters, such as "@1.2"; "@12.3" gives index 12 and generation
  // 3.
  if (id.size() < 4 || id[0] != '@') return false;
  const size_t dot = id.find('.');
  if (dot == std::string::npos) return false;
  // stoul throws on text without a leading number and on values out of its range. Here that only
  // means the text is no handle, and resolve goes on to report an unknown id.
  try {
    out.index = static_cast<uint32_t>(std::stoul(id.substr(1, dot - 1)));
    out.gen = static_cast<uint32_t>(std::stoul(id.substr(dot + 1)));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// The ids one file (or one prefab instance) can refer to.
class Scope : public LoadContext {
 public:
  // A prefab instance's scope gets the scope it was written in as outer; the scope of a whole
  // scene has none. Only stageClone passes a cloneMap, which must outlive the scope.
  Scope(Engine& e, Scope* outer, std::unordered_map<SlotId, SlotId>* cloneMap = nullptr)
      : engine_(e), outer_(outer), cloneMap_(cloneMap) {}
  // Looks in this scope alone and never in the outer one, so a prefab's file cannot name the ids
  // of the scene around it. Ids written in the file win over the "@index.gen" form.
  ObjectRef resolve(const std::string& id) override {
    if (auto it = ids_.find(id); it != ids_.end()) return it->second->ref();
    SlotId h;
    if (parseHandleId(id, h)) {
      // A reference to an object that was copied along is turned to its copy; one that points
      // outside the copied tree keeps its target.
      if (cloneMap_)
        if (auto it = cloneMap_->find(h); it != cloneMap_->end()) h = it->second;
      if (GameObject* o = engine_.object(h)) return o->ref();
      return ObjectRef(&engine_, h);  // stale stays stale
    }
    throw DataError("unknown object id \"" + id + "\"");
  }
  Engine& engine() override { return engine_; }
  // Registers the id here and, under this instance's prefix, in each scope further out. "star"
  // inside instance "left" inside instance "menu" becomes "left/star" and then "menu/left/star".
  // An instance without an id passes nothing on, so its inner ids stay private and cannot clash
  // outside.
  void add(const std::string& id, GameObject* o, const std::string& where) {
    if (!ids_.emplace(id, o).second) throw DataError(where + ": id \"" + id + "\" used twice");
    if (outer_ && !prefix_.empty()) outer_->add(prefix_ + "/" + id, o, where);
  }
  std::string prefix_;  // instance id, so the scene can reach "instance/inner"

 private:
  Engine& engine_;
  Scope* outer_;
  std::unordered_map<SlotId, SlotId>* cloneMap_;
  std::unordered_map<std::string, GameObject*> ids_;
};

// One component's fields, waiting for setFields. The pointers own nothing: the JSON behind desc
// and the scope must stay at their addresses until setFields has run.
struct FieldsToSet {
  Component* component;
  const json* desc;  // component entry: "class", "enabled" and fields
  Scope* scope;
  std::string where;
};

// The complete list of keys an object may have; build refuses others, so a misspelt key is an
// error and not a silent default. "comment" is accepted and ignored.
const std::set<std::string>& objectKeys() {
  static const std::set<std::string> keys = {"id",       "name",       "active",   "position", "rotation",
                                             "scale",    "survives",   "components", "children", "prefab",
                                             "set",      "comment"};
  return keys;
}

float number(const json& j, const std::string& where) {
  if (!j.is_number()) throw DataError(where + ": expected a number, got " + j.dump());
  return j.get<float>();
}

// Only the z of fallbackZ counts, and only for a two-number list. applyTransform passes 1 for
// scales, so [2, 3] becomes (2, 3, 1) and does not flatten the object.
Vec3 vec3(const json& j, const std::string& where, Vec3 fallbackZ = {}) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) throw DataError(where + ": expected [x, y] or [x, y, z]");
  return {number(j[0], where), number(j[1], where), j.size() == 3 ? number(j[2], where) : fallbackZ.z};
}

}  // namespace

// The working state of one stageScene or stagePrefab call, gone when the call ends.
struct SceneLoader::Pending {
  Engine& engine;
  std::string file;
  std::vector<FieldsToSet> fields;
  // Held by pointer, so that the Scope addresses kept in fields stay valid while this vector
  // grows.
  std::vector<std::unique_ptr<Scope>> scopes;
  StagedObjects staged;
  std::deque<json> ownedDocs;  // overrides built on the fly; a deque keeps their addresses
  std::vector<std::string> prefabChain;  // prefabs being expanded, outermost first
  // Levels of build now on the stack; an expanded prefab counts as one too.
  int depth = 0;

  GameObject& build(const json& o, GameObject* parent, Scope& scope, const std::string& path, SceneLoader& loader);
  void addComponents(const json& list, GameObject& obj, Scope& scope, const std::string& where);
  void applyTransform(const json& o, GameObject& obj, const std::string& where);
  void setFields();
  void checkCalls() const;
  void discard() {
    for (GameObject* r : staged.roots) engine.discard(*r);
    staged = {};
  }
};

// Sets only what is written, so a prefab instance keeps the prefab's values for missing keys. A
// two-number position still sets z to 0, whatever the prefab had.
void SceneLoader::Pending::applyTransform(const json& o, GameObject& obj, const std::string& where) {
  if (o.contains("position")) obj.setLocalPosition(vec3(o["position"], where + ".position"));
  if (o.contains("scale")) obj.setLocalScale(vec3(o["scale"], where + ".scale", {0, 0, 1}));
  if (o.contains("rotation")) {
    const json& r = o["rotation"];
    // A single number is a turn about z in degrees, so 90 means the same as [0, 0, 90].
    obj.setLocalRotation(r.is_number() ? Quat::fromZDeg(r.get<float>()) : Quat::fromEulerDeg(vec3(r, where + ".rotation")));
  }
}

void SceneLoader::Pending::addComponents(const json& list, GameObject& obj, Scope& scope, const std::string& where) {
  if (!list.is_array()) throw DataError(where + ".components: expected a list");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& c = list[i];
    const std::string cw = where + ".components[" + std::to_string(i) + "]";
    if (!c.is_object() || !c.contains("class") || !c["class"].is_string())
      throw DataError(cw + ": a component needs \"class\"");
    const std::string cls = c["class"].get<std::string>();
    const ClassInfo* info = Registry::instance().find(cls);
    if (!info) throw DataError(cw + ": unknown component class \"" + cls + "\"");
    // Added asleep: its fields are still unset, and awaken wakes it later from the staged list.
    Component& comp = engine.addComponent(obj, *info, /*awaken=*/false);
    staged.components.push_back(&comp);
    // The fields are queued, not read, because a reference among them may name an object that
    // build has not reached yet. &c points into the document itself, not into a copy.
    fields.push_back({&comp, &c, &scope, where + "." + cls});
  }
}

// Creates one object with everything below it, calling itself for children and prefabs. For a
// prefab instance the prefab's own document is built first and the entry's keys are applied on
// top, so the order of the steps decides which value wins.
GameObject& SceneLoader::Pending::build(const json& o, GameObject* parent, Scope& scope, const std::string& path,
                                        SceneLoader& loader) {
  if (!o.is_object()) throw DataError(path + ": expected an object");
  // Loading recurses; a file nested without end must not take the stack with it.
  if (depth >= kMaxNesting)
    throw DataError(path + ": nested deeper than " + std::to_string(kMaxNesting) + " levels");
  // Lowers the count again on every way out, exceptions included. The limit is tested before this
  // raises it, so a refused object never counts.
  struct Level {
    int& d;
    explicit Level(int& x) : d(++x) {}
    ~Level() { --d; }
  } level(depth);
  for (auto it = o.begin(); it != o.end(); ++it)
    if (!objectKeys().count(it.key())) throw DataError(path + ": unknown key \"" + it.key() + "\"");
  // A missing key gives the fallback, but a key with the wrong type throws; nothing is converted.
  // flag below does the same.
  auto text = [&](const char* key, const std::string& fallback) {
    if (!o.contains(key)) return fallback;
    if (!o[key].is_string()) throw DataError(path + "." + key + ": expected a text");
    return o[key].get<std::string>();
  };
  auto flag = [&](const char* key, bool fallback) {
    if (!o.contains(key)) return fallback;
    if (!o[key].is_boolean()) throw DataError(path + "." + key + ": expected true or false");
    return o[key].get<bool>();
  };

  const bool active = flag("active", true);
  GameObject* obj = nullptr;
  if (o.contains("prefab")) {
    const std::string prefab = text("prefab", "");
    // Without this test a prefab that contains itself would expand until the nesting limit. If "a"
    // holds "b" and "b" holds "a", the message ends in (a > b > a).
    if (std::find(prefabChain.begin(), prefabChain.end(), prefab) != prefabChain.end()) {
      std::string chain;
      for (const std::string& p : prefabChain) chain += p + " > ";
      throw DataError(path + ".prefab: \"" + prefab + "\" includes itself (" + chain + prefab + ")");
    }
    const json& doc = loader.prefabDoc(prefab);
    // Each instance gets a scope of its own, so two instances of one prefab can use the same inner
    // ids.
    scopes.push_back(std::make_unique<Scope>(engine, &scope));
    Scope& inner = *scopes.back();
    // Must be set before the build below, as add reads the prefix while the inner objects
    // register.
    inner.prefix_ = text("id", "");
    prefabChain.push_back(prefab);
    obj = &build(doc, parent, inner, path + "<" + prefab + ">", loader);
    prefabChain.pop_back();
    if (o.contains("name")) obj->setName(text("name", ""));
    // Applied only when written: the default of true would otherwise switch on a prefab that is
    // saved inactive.
    if (o.contains("active")) obj->setActive(active);  // nothing is awake yet, so no step runs
  } else {
    obj = &engine.createObject(text("name", "GameObject"), parent, active);
  }
  if (!parent) staged.roots.push_back(obj);
  const std::string where = path + "(" + obj->name() + ")";
  if (o.contains("id")) scope.add(text("id", ""), obj, where);
  applyTransform(o, *obj, where);
  // Can only be switched on: "survives": false on an instance does not take back the prefab's
  // mark.
  if (flag("survives", false)) obj->markSurvivesSceneLoad();
  if (o.contains("components")) addComponents(o["components"], *obj, scope, where);
  if (o.contains("children")) {
    const json& kids = o["children"];
    if (!kids.is_array()) throw DataError(where + ".children: expected a list");
    for (size_t i = 0; i < kids.size(); ++i) build(kids[i], obj, scope, where + "/" + std::to_string(i), loader);
  }
  // Comes after components and children, so overrides can reach those as well. Their entries join
  // the queue behind the prefab's own, and setFields works in queue order, so the override's value
  // is the one that stays.
  if (o.contains("set")) {
    // Overrides on a prefab instance: {"path": "0/Star", "class": "SpriteRenderer", "fields": {...}}
    const json& sets = o["set"];
    if (!sets.is_array()) throw DataError(where + ".set: expected a list");
    for (size_t i = 0; i < sets.size(); ++i) {
      const json& s = sets[i];
      const std::string sw = where + ".set[" + std::to_string(i) + "]";
      if (!s.is_object() || !s.contains("class") || !s["class"].is_string() || !s.contains("fields") ||
          !s["fields"].is_object())
        throw DataError(sw + ": needs \"class\" and \"fields\"");
      // Without a path the override applies to the instance's root object.
      GameObject* target = obj;
      if (s.contains("path")) {
        if (!s["path"].is_string()) throw DataError(sw + ".path: expected a text");
        const std::string p = s["path"].get<std::string>();
        target = objectBelow(*obj, p);
        if (!target) throw DataError(sw + ": no object at path \"" + p + "\"");
      }
      const std::string cls = s["class"].get<std::string>();
      Component* comp = target->getComponent(cls);
      if (!comp) throw DataError(sw + ": \"" + target->name() + "\" has no " + cls);
      // A copy with "class" added has the shape of a component entry, so setFields treats both
      // alike. It moves to ownedDocs because the queue keeps only a pointer and this local ends
      // with the loop pass.
      json desc = s["fields"];
      desc["class"] = cls;
      ownedDocs.push_back(std::move(desc));
      // The scope is the one the instance was written in, not the prefab's, so an override names
      // ids as the surrounding file sees them: "left/star" for the "star" inside instance "left".
      fields.push_back({comp, &ownedDocs.back(), &scope, sw + "." + cls});
    }
  }
  return *obj;
}

// Runs once the whole tree is built, when every id has been registered. A key that the class does
// not know is refused, and fields left out keep what the component already has.
void SceneLoader::Pending::setFields() {
  for (auto& f : fields) {
    const json& desc = *f.desc;
    const ClassInfo& cls = f.component->classInfo();
    for (auto it = desc.begin(); it != desc.end(); ++it) {
      const std::string& key = it.key();
      if (key == "class" || key == "comment") continue;
      // Handled before the field lookup, so "enabled" works for every class without being among
      // its fields.
      if (key == "enabled") {
        if (!it->is_boolean()) throw DataError(f.where + ".enabled: expected true or false");
        f.component->setEnabledSilently(it->get<bool>());
        continue;
      }
      const FieldInfo* field = cls.field(key);
      if (!field) throw DataError(f.where + ": unknown field \"" + key + "\"");
      // Both kinds of error are thrown again with the place in front, such as
      // "objects/0(Star).Button.onClick: ", since a field's reader does not know where its value
      // was written.
      try {
        field->read(*f.component, *it, *f.scope);
      } catch (const DataError& e) {
        throw DataError(f.where + "." + key + ": " + e.what());
      } catch (const json::exception& e) {
        throw DataError(f.where + "." + key + ": " + e.what());
      }
    }
  }
}

namespace {

// A named call reaches every component of its object that has the method; one that reaches
// nobody would only show when a child taps, so the file is refused instead.
void needMethod(const GameObject& target, const std::string& method, const std::string& where) {
  // One component with the method is enough.
  for (const Component* c : target.components())
    if (c->classInfo().method(method)) return;
  std::string classes;
  for (const Component* c : target.components()) classes += (classes.empty() ? "" : ", ") + c->className();
  throw DataError(where + ": no component of \"" + target.name() + "\" has a method \"" + method + "\" (it has " +
                  (classes.empty() ? std::string("no components") : classes) + ")");
}

}  // namespace

// After every field is set, so that the targets have all their components. A component set
// twice (a prefab's, then an override's) is named by its last setting: that is where the
// calls it has now were written.
void SceneLoader::Pending::checkCalls() const {
  std::set<const Component*> checked;
  // Walking backwards meets a component's last entry first, and insert then fails for the earlier
  // ones. With a prefab's entry at 2 and an override's at 7, only 7 is checked and named.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    const FieldsToSet& f = *it;
    if (!checked.insert(f.component).second) continue;
    if (const auto* button = dynamic_cast<const Button*>(f.component)) {
      for (size_t i = 0; i < button->onClick.size(); ++i) {
        const CallAction& a = button->onClick[i];
        // An unset or stale target is the click's own error line, as before.
        if (const GameObject* target = a.target.get())
          needMethod(*target, a.method, f.where + ".onClick[" + std::to_string(i) + "]");
      }
    } else if (const auto* player = dynamic_cast<const AnimationPlayer*>(f.component)) {
      // Clip events carry no target of their own, so their methods are looked up on the player's
      // own object.
      for (size_t k = 0; k < player->clips.size(); ++k) {
        const AnimationClip& clip = player->clips[k];
        for (size_t i = 0; i < clip.events.size(); ++i)
          needMethod(player->gameObject(), clip.events[i].method,
                     f.where + ".clips[" + std::to_string(k) + "](" + clip.name + ").events[" + std::to_string(i) + "]");
      }
    }
  }
}

SceneLoader::SceneLoader(Engine& engine, std::filesystem::path prefabDir)
    : engine_(engine), prefabDir_(std::move(prefabDir)) {}

json SceneLoader::parseText(const std::string& text, const std::string& fileLabel) {
  // A byte offset as the line and column a scene author can find.
  auto at = [&](size_t offset) {
    // Counts from 1 up to the offset: in "{", a newline, two spaces and "x", the x is at offset 4
    // and comes out as 2:3. Columns count bytes, so a letter of two UTF-8 bytes takes two.
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    return fileLabel + ":" + std::to_string(line) + ":" + std::to_string(col) + ": ";
  };
  // The parser takes a NUL byte for the end of the text and would ignore what follows.
  if (const size_t nul = text.find('\0'); nul != std::string::npos) throw DataError(at(nul) + "a NUL byte in the file");
  try {
    return json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    // The parser's message gives its own position before the first ": " after "parse error";
    // cutting there keeps the place from being told twice. A message without that form is kept
    // whole.
    const size_t colon = what.find(": ", what.find("parse error"));
    // e.byte counts from 1, hence the minus one; the test keeps a 0 from wrapping round.
    throw DataError(at(e.byte > 0 ? e.byte - 1 : 0) + (colon == std::string::npos ? what : what.substr(colon + 2)));
  }
}

json SceneLoader::parseFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file.filename().string() + ": cannot be read");  // no machine paths in traces
  std::stringstream ss;
  ss << in.rdbuf();
  return parseText(ss.str(), file.filename().string());
}

// Parses a prefab's file on its first use and answers from the cache afterwards; a failed one is
// not cached and is read again next time. Queued fields point into the returned document, so
// cached entries must not be moved or erased during a staging.
const json& SceneLoader::prefabDoc(const std::string& name) {
  if (auto it = prefabCache_.find(name); it != prefabCache_.end()) return it->second;
  // The name becomes part of a path below prefabDir_, so "star" reads star.json there while
  // "ui/star" and ".." are refused.
  const bool safe = !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
                    name != "." && name != "..";
  if (!safe) throw DataError("prefab name \"" + name + "\" is not a plain name");
  json doc = parseFile(prefabDir_ / (name + ".json"));
  if (!doc.is_object()) throw DataError(name + ".json: a prefab is one object");
  return prefabCache_.emplace(name, std::move(doc)).first->second;
}

StagedObjects SceneLoader::stageScene(const json& doc, const std::string& fileLabel) {
  Pending p{engine_, fileLabel, {}, {}, {}, {}};
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      throw DataError("a scene needs a list \"objects\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "comment" && it.key() != "portraitLayout")
        throw DataError("unknown key \"" + it.key() + "\"");
    // Only the type is checked here; the value has no effect on the staged objects.
    if (doc.contains("portraitLayout") && !doc["portraitLayout"].is_boolean())
      throw DataError("\"portraitLayout\" is true or false");
    p.scopes.push_back(std::make_unique<Scope>(engine_, nullptr));
    const json& objs = doc["objects"];
    // All roots share the first scope, so any object in the scene can refer to any other by id,
    // whichever comes first.
    for (size_t i = 0; i < objs.size(); ++i) p.build(objs[i], nullptr, *p.scopes.front(), "objects/" + std::to_string(i), *this);
    p.setFields();
    p.checkCalls();
  } catch (const std::exception& e) {
    // Takes the staged roots back out of the engine before the error goes on with the file's name
    // in front.
    p.discard();
    throw DataError(fileLabel + ": " + e.what());
  }
  return p.staged;
}

StagedObjects SceneLoader::stagePrefab(const std::string& prefab, GameObject* parent) {
  Pending p{engine_, prefab, {}, {}, {}, {}};
  try {
    p.scopes.push_back(std::make_unique<Scope>(engine_, nullptr));
      // Puts the prefab itself at the head of the chain, so that an inner object including it
      // again is caught at once.
      p.prefabChain.push_back(prefab);
    GameObject& root = p.build(prefabDoc(prefab), parent, *p.scopes.front(), prefab, *this);
    // build notes only objects without a parent as roots, so one placed under a parent is added
    // here.
    if (parent) p.staged.roots.push_back(&root);
    p.setFields();
    p.checkCalls();
  } catch (const std::exception& e) {
    p.discard();
    throw DataError(prefab + ": " + e.what());
  }
  return p.staged;
}

// Copies the tree first and the fields second. Both need the complete id map: an object may refer
// to a sibling that is copied after it.
StagedObjects SceneLoader::stageClone(GameObject& source, GameObject* parent) {
  StagedObjects staged;
  std::unordered_map<SlotId, SlotId> map;
  std::vector<std::pair<Component*, const Component*>> pairs;
  // A std::function, because the lambda calls itself for the children.
  std::function<GameObject&(const GameObject&, GameObject*)> copy = [&](const GameObject& src, GameObject* under) -> GameObject& {
    GameObject& o = engine_.createObject(src.name(), under, src.activeSelf());
    o.transform() = src.transform();
    map[src.id()] = o.id();
    for (const Component* c : src.components()) {
      Component& nc = engine_.addComponent(o, c->classInfo(), false);
      nc.setEnabledSilently(c->enabled());
      pairs.emplace_back(&nc, c);
      staged.components.push_back(&nc);
    }
    for (int i = 0; i < src.childCount(); ++i) copy(src.child(i), &o);
    return o;
  };
  GameObject& root = copy(source, parent);
  staged.roots.push_back(&root);
  // Has no ids of its own, so references resolve by handle through the map: if slot 12.3 was
  // copied to 40.1, "@12.3" leads to 40.1.
  Scope scope(engine_, nullptr, &map);
  try {
    for (auto& [dst, src] : pairs)
      for (const FieldInfo& f : src->classInfo().fields) f.read(*dst, f.write(*src), scope);
  } catch (const std::exception& e) {
    engine_.discard(root);
    throw DataError("copy of \"" + source.name() + "\": " + e.what());
  }
  return staged;
}

// Wakes components in the order they were staged, which for a plain object puts its own before its
// children's. Being a separate call, it lets nothing wake until the whole document has been built,
// set and checked.
void SceneLoader::awaken(const StagedObjects& staged) {
  for (Component* c : staged.components) {
    if (engine_.component(c->id()) == c) engine_.awakenComponent(*c);
  }
}

}  // namespace sw
