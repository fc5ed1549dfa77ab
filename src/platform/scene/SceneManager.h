#pragma once
// Scenes by name or build index. The build order is data (assets/scenes/build.json); each
// scene is assets/scenes/<Name>.json. A load asked for during a step happens at the end of
// that step: objects not marked to survive are destroyed (their delayed calls, routines and
// tweens go with them), then the new scene's objects are made and woken.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/scene/SceneLoader.h"

namespace sw {

class Engine;
class GameObject;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  /// Points the manager at an asset folder holding scenes/ and prefabs/; reads the build
  /// order. Returns false (and logs) when the build order is missing or malformed.
  bool setAssetRoot(const std::filesystem::path& root);
  const std::filesystem::path& assetRoot() const { return root_; }
  const std::vector<std::string>& buildOrder() const { return build_; }
  /// Build index of a scene name, or -1.
  int indexOf(std::string_view name) const;

  int currentIndex() const { return index_; }
  const std::string& currentName() const { return name_; }
  /// Whether the current scene is laid out for tall screens too (its `portraitLayout`); a
  /// scene that is not is shown letterboxed at 16:9 in a tall window.
  bool portraitLayout() const { return portraitLayout_; }

  /// Asks for a scene change at the end of the current step. Unknown names and indices are
  /// logged and ignored.
  void loadScene(std::string_view name);
  void loadScene(int index);
  /// Loads at once (start-up, tests). Returns false and keeps the current scene on error.
  bool loadNow(std::string_view nameOrIndex);
  void applyPendingLoad();
  bool hasPendingLoad() const { return pending_.has_value(); }

  /// A new instance of a prefab (awake at once); null ref (and a log line) on error.
  ObjectRef instantiate(const std::string& prefab, GameObject* parent = nullptr);
  /// A copy of an existing object and its subtree (awake at once).
  ObjectRef instantiate(GameObject& source, GameObject* parent = nullptr);

  /// Called after each scene load, before the new objects wake (the trace's `scene` line).
  void setLoadObserver(std::function<void(const std::string& name, int index)> fn) { observer_ = std::move(fn); }

 private:
  struct Request {
    std::string name;
    int index;
  };
  bool load(const Request& r);
  std::optional<Request> resolve(std::string_view nameOrIndex) const;

  Engine& engine_;
  std::filesystem::path root_;
  std::vector<std::string> build_;
  std::unique_ptr<SceneLoader> loader_;
  std::string name_;
  int index_ = -1;
  bool portraitLayout_ = false;
  std::optional<Request> pending_;
  std::function<void(const std::string&, int)> observer_;
};

}  // namespace sw
