#pragma once
// Builds objects from scene and prefab data (see docs/scene-format.md). Loading is all or
// nothing: objects and components are created and every field is set before any lifecycle
// step runs; on the first error everything made so far is discarded without a step, and a
// DataError names the file, the object and the field.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Handle.h"

namespace sw {

class Engine;
class GameObject;
class Component;

/// Objects made by one load, not yet awake.
struct StagedObjects {
  std::vector<GameObject*> roots;
  std::vector<Component*> components;  // in creation order
};

class SceneLoader {
 public:
  /// How deep objects (children and prefab instances) may nest in one file.
  static constexpr int kMaxNesting = 64;

  SceneLoader(Engine& engine, std::filesystem::path prefabDir);

  /// Parses a data file (JSON, comments allowed). Throws DataError naming file, line, column.
  static nlohmann::json parseFile(const std::filesystem::path& file);
  static nlohmann::json parseText(const std::string& text, const std::string& fileLabel);

  /// Creates the objects of a scene document; throws DataError and leaves nothing behind.
  StagedObjects stageScene(const nlohmann::json& doc, const std::string& fileLabel);
  /// Creates one instance of a prefab under `parent`; throws DataError.
  StagedObjects stagePrefab(const std::string& prefab, GameObject* parent);
  /// Copies `source` and its subtree under `parent`; references inside the subtree point to the
  /// copies, references outside it are kept.
  StagedObjects stageClone(GameObject& source, GameObject* parent);
  /// Runs awake/onEnable of staged components (start follows on the next step).
  void awaken(const StagedObjects& staged);

 private:
  struct Pending;
  const nlohmann::json& prefabDoc(const std::string& name);
  Engine& engine_;
  std::filesystem::path prefabDir_;
  std::map<std::string, nlohmann::json> prefabCache_;
};

}  // namespace sw
