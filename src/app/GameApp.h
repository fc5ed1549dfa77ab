#pragma once
// Everything a running game needs besides its mode: the engine, the services in the data
// folder, the settings, and the first scene. The headless runner, the walkthrough and the
// window all start the game through this, so the game logic never knows its mode.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace sw {

class AudioBackend;
class LinkBackend;

struct AppOptions {
  std::filesystem::path assetRoot;   // empty: defaultAssetRoot()
  std::filesystem::path dataDir;     // empty: the user's data folder
  std::filesystem::path configFile;  // empty: configBeside(assetRoot)
  std::string firstScene;            // empty: build index 0; else a name or an index
};

class GameApp {
 public:
  explicit GameApp(AppOptions options);
  ~GameApp();

  /// Opens the store and the other services, reads the settings and loads the first scene.
  /// False with `error` set when the game cannot start (bad settings, no such scene).
  bool boot(std::string& error);
  Engine& engine() { return engine_; }
  const AppOptions& options() const { return options_; }

  /// Replaces the recording audio backend (the window's SDL mixer). Call before boot.
  void setAudioBackend(std::unique_ptr<AudioBackend> backend);
  /// Replaces the recording link backend (the desktop opener). Call before boot.
  void setLinkBackend(std::unique_ptr<LinkBackend> backend);

  /// Closes the store and files; nothing written is lost. Safe to call twice.
  void shutdown();

  /// The game's read-only data for a binary in `binaryDir`: `<binaryDir>/../share/sunnyward`,
  /// holding `assets/` and `config/`. An installed game has them there; a build tree has
  /// links there to the source tree's folders, so the one rule serves both. Empty for an
  /// empty `binaryDir`.
  static std::filesystem::path shareDirFor(const std::filesystem::path& binaryDir);
  /// `assets/` in shareDirFor(the running binary's folder); empty when that folder is unknown.
  static std::filesystem::path defaultAssetRoot();
  /// The settings used when none are given: `config/settings.json` beside the asset folder.
  static std::filesystem::path configBeside(const std::filesystem::path& assetRoot);
  /// $XDG_DATA_HOME/sunnyward, else $HOME/.local/share/sunnyward; empty when neither is set.
  static std::filesystem::path defaultDataDir();

 private:
  struct Impl;
  AppOptions options_;
  Engine engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw
