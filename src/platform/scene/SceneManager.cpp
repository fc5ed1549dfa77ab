/*
 * Keeps track of the current scene and swaps it for another, by name or build index, with
 * SceneLoader making the objects. loadScene() only records a request, which applyPendingLoad()
 * carries out later; loadNow() goes straight to load(). Both paths end in load(), which stages the
 * new scene completely before it touches the old one, so a failed load leaves the current scene in
 * place. setAssetRoot() has to come first, because it creates the loader.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Engine.h"

namespace sw {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

bool SceneManager::setAssetRoot(const std::filesystem::path& root) {
  root_ = root;
  // Created before build.json is read, so scenes can still be loaded by name when the build order
  // is unusable. Replacing the loader also drops its cached prefabs.
  loader_ = std::make_unique<SceneLoader>(engine_, root_ / "prefabs");
  build_.clear();
  try {
    const auto doc = SceneLoader::parseFile(root_ / "scenes" / "build.json");
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
      throw DataError("build.json: needs a list \"scenes\"");
    for (const auto& n : doc["scenes"]) {
      if (!n.is_string()) throw DataError("build.json: scene names are texts");
      build_.push_back(n.get<std::string>());
    }
  } catch (const DataError& e) {
    engine_.log(std::string("scene: ") + e.what());
    return false;
  }
  return true;
}

int SceneManager::indexOf(std::string_view name) const {
  const auto it = std::find(build_.begin(), build_.end(), name);
  return it == build_.end() ? -1 : static_cast<int>(it - build_.begin());
}

std::optional<SceneManager::Request> SceneManager::resolve(std::string_view nameOrIndex) const {
  int index = -1;
  const auto* end = nameOrIndex.data() + nameOrIndex.size();
  const auto [p, ec] = std::from_chars(nameOrIndex.data(), end, index);
  // The whole text must be a number to count as an index: "2" is build index 2, while "2b" is
  // tried as a name. An index out of range is refused here and not retried as a file name.
  if (!nameOrIndex.empty() && ec == std::errc() && p == end) {
    if (index < 0 || index >= static_cast<int>(build_.size())) return std::nullopt;
    return Request{build_[static_cast<size_t>(index)], index};
  }
  // A plain name only: scene names become file names.
  const bool plain = !nameOrIndex.empty() && nameOrIndex.find_first_of("/\\") == std::string_view::npos &&
                     nameOrIndex != "." && nameOrIndex != "..";
  if (!plain) return std::nullopt;
  const int i = indexOf(nameOrIndex);
  // A scene missing from the build order can still be loaded if its file exists; its index is then
  // -1.
  if (i < 0 && !std::filesystem::exists(root_ / "scenes" / (std::string(nameOrIndex) + ".json"))) return std::nullopt;
  return Request{std::string(nameOrIndex), i};
}

void SceneManager::loadScene(std::string_view name) {
  auto r = resolve(name);
  if (!r) {
    engine_.log("scene: no scene named \"" + std::string(name) + "\"");
    return;
  }
  // A later valid request replaces an earlier one; an unknown name returns above and leaves the
  // earlier one waiting.
  pending_ = *r;
}

void SceneManager::loadScene(int index) {
  if (index < 0 || index >= static_cast<int>(build_.size())) {
    engine_.log("scene: no scene at build index " + std::to_string(index));
    return;
  }
  pending_ = Request{build_[static_cast<size_t>(index)], index};
}

bool SceneManager::loadNow(std::string_view nameOrIndex) {
  auto r = resolve(nameOrIndex);
  if (!r) {
    engine_.trace().error("scene: no scene \"" + std::string(nameOrIndex) + "\"");
    return false;
  }
  return load(*r);
}

void SceneManager::applyPendingLoad() {
  if (!pending_) return;
  const Request r = *pending_;
  // Cleared before loading, so a scene change requested while the new objects wake is kept for the
  // next call.
  pending_.reset();
  load(r);
}

bool SceneManager::load(const Request& r) {
  if (!loader_) return false;
  nlohmann::json doc;
  try {
    doc = SceneLoader::parseFile(root_ / "scenes" / (r.name + ".json"));
  } catch (const DataError& e) {
    engine_.trace().error(std::string("scene: ") + e.what());
    return false;
  }
  // The old scene goes first, so that its objects are gone before the new ones wake.
  const std::vector<SlotId> roots = engine_.roots();
  // The roots are listed before staging, so the new scene's objects are not among those destroyed
  // below. The old name and index are saved because the new ones are already in place while
  // staging runs.
  const std::string oldName = name_;
  const int oldIndex = index_;
  name_ = r.name;
  index_ = r.index;
  StagedObjects staged;
  try {
    staged = loader_->stageScene(doc, r.name + ".json");
  } catch (const DataError& e) {
    // Nothing of the new scene was kept; stay where we were.
    name_ = oldName;
    index_ = oldIndex;
    engine_.trace().error(std::string("scene: ") + e.what());
    return false;
  }
  for (SlotId id : roots)
    if (GameObject* o = engine_.object(id); o && !o->survivesSceneLoad()) engine_.destroy(*o);
  for (GameObject* o : staged.roots) o->sceneIndex = r.index;
  // stageScene() has already checked that this is a boolean if present; without the key it is
  // false.
  portraitLayout_ = doc.value("portraitLayout", false);
  if (observer_) observer_(name_, index_);
  loader_->awaken(staged);
  return true;
}

ObjectRef SceneManager::instantiate(const std::string& prefab, GameObject* parent) {
  if (!loader_) return {};
  try {
    StagedObjects s = loader_->stagePrefab(prefab, parent);
    loader_->awaken(s);
    // The first root is the new instance, also when it hangs under a parent.
    return s.roots.empty() ? ObjectRef() : s.roots.front()->ref();
  } catch (const DataError& e) {
    engine_.trace().error(std::string("prefab: ") + e.what());
    return {};
  }
}

ObjectRef SceneManager::instantiate(GameObject& source, GameObject* parent) {
  if (!loader_) return {};
  try {
    StagedObjects s = loader_->stageClone(source, parent);
    loader_->awaken(s);
    return s.roots.front()->ref();
  } catch (const DataError& e) {
    engine_.trace().error(std::string("copy: ") + e.what());
    return {};
  }
}

}  // namespace sw
