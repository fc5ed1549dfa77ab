#pragma once
// Pictures of a scripted run, drawn by the window's scene renderer into an off-screen
// surface with SDL's software renderer: no window and no display needed. The game area
// follows the window's rules for a window of the pictures' size (a tall picture of a scene
// without a portrait layout is letterboxed), and the game is told that screen before every
// step, as the window tells it, so what a script does is what a player in that window sees.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/headless/Shots.h"
#include "platform/window/WindowModule.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace sw::sdl {

class PictureCache;
class TextCache;
class SceneRenderer;

using sw::ShotOptions;

class ScriptShots final : public headless::Shots {
 public:
  /// Makes the folder and the drawing surface and tells the game its screen (call before
  /// the game boots, as the window does). Null with `error` set when it cannot.
  static std::unique_ptr<ScriptShots> open(Engine& engine, const ShotOptions& options, std::string& error);
  ~ScriptShots() override;
  ScriptShots(const ScriptShots&) = delete;
  ScriptShots& operator=(const ScriptShots&) = delete;

  void beforeStep(Engine& engine) override;
  bool afterStep(Engine& engine, std::string& error) override;
  bool take(Engine& engine, const std::string& name, std::string& error) override;

  /// Pictures written so far.
  int written() const { return static_cast<int>(names_.size()); }
  const std::filesystem::path& folder() const { return options_.folder; }

 private:
  explicit ScriptShots(const ShotOptions& options);

  ShotOptions options_;
  uint64_t everySteps_ = 0;  // 0: no pictures at a steady pace
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<PictureCache> pictures_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<SceneRenderer> scene_;
  bool artReady_ = false;
  std::set<std::string> names_;
};

}  // namespace sw::sdl
