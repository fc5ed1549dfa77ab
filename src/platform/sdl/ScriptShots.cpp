/*
 * Draws the scene of a scripted run into a memory surface and writes it out as PNG files. open()
 * builds the surface, the renderer and the caches, and publishes the screen; from then on
 * beforeStep() publishes it again ahead of each step. afterStep() makes a picture when one is due
 * by handing a numbered name to take(), which scripts' own named pictures go through as well. The
 * names already written are shared by both ways, so a name serves once per run.
 */
#include "platform/sdl/ScriptShots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <system_error>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TurnMe.h"
#include "platform/sdl/Viewport.h"

namespace sw::sdl {

namespace {

// The drawing's own notes (a missing picture) go to standard error, not to the trace: a run
// with pictures must trace exactly what the same run without them traces.
void note(std::string_view line) {
  // The view need not end in a zero byte, so its length is passed along.
  std::fprintf(stderr, "shots: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

ScriptShots::ScriptShots(const ShotOptions& options) : options_(options) {}

ScriptShots::~ScriptShots() {
  // The caches and the scene renderer hold textures of the renderer: they go first.
  scene_.reset();
  texts_.reset();
  pictures_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<ScriptShots> ScriptShots::open(Engine& engine, const ShotOptions& options, std::string& error) {
  if (options.width <= 0 || options.height <= 0) {
    error = "the pictures need a positive width and height";
    return nullptr;
  }
  // NaN is not below zero, so isfinite() has to catch it. Zero passes and leaves pictures to
  // take() alone.
  if (options.every < 0 || !std::isfinite(options.every)) {
    error = "the time between pictures must be a positive number of seconds";
    return nullptr;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.folder, ec);
  if (!std::filesystem::is_directory(options.folder, ec)) {
    error = "cannot make the pictures folder " + options.folder.string() + (ec ? ": " + ec.message() : "");
    return nullptr;
  }
  std::unique_ptr<ScriptShots> s(new ScriptShots(options));
  s->surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (s->surface_) s->renderer_ = SDL_CreateSoftwareRenderer(s->surface_);
  // One test covers both failures: without a surface the renderer stays null too.
  if (!s->renderer_) {
    error = std::string("cannot draw ") + std::to_string(options.width) + " x " + std::to_string(options.height) +
            " pictures: " + SDL_GetError();
    return nullptr;
  }
  s->pictures_ = std::make_unique<PictureCache>(s->renderer_, note);
  s->texts_ = std::make_unique<TextCache>(s->renderer_, note);
  s->scene_ = std::make_unique<SceneRenderer>(s->renderer_, *s->pictures_, *s->texts_, note);
  // At least 1, because 0 means no steady pictures: an interval under half a step would round to
  // 0.
  if (options.every > 0) s->everySteps_ = std::max<uint64_t>(1, std::llround(options.every / Engine::kStep));
  s->beforeStep(engine);
  return s;
}

void ScriptShots::beforeStep(Engine& engine) {
  publish(fitViewport(options_.width, options_.height, engine.scenes().portraitLayout()), engine.services());
}

bool ScriptShots::afterStep(Engine& engine, std::string& error) {
  // With everySteps_ at 30, frames 30, 60 and 90 are drawn. Testing for 0 first also keeps the
  // remainder from dividing by zero.
  if (everySteps_ == 0 || engine.frame() % everySteps_ != 0) return true;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06llu", static_cast<unsigned long long>(engine.frame()));
  return take(engine, name, error);
}

bool ScriptShots::take(Engine& engine, const std::string& name, std::string& error) {
  if (const std::string bad = headless::checkShotName(name); !bad.empty()) {
    error = bad;
    return false;
  }
  if (names_.count(name)) {
    error = "a picture named \"" + name + "\" was already taken in this run";
    return false;
  }
  if (!artReady_) {
    // The asset folder is known once the game has booted.
    const std::filesystem::path root = engine.scenes().assetRoot();
    pictures_->setFolder(root / "art");
    texts_->openFont(root / "fonts");
    artReady_ = true;
  }
  const GameViewport vp = fitViewport(options_.width, options_.height, engine.scenes().portraitLayout());
  scene_->draw(engine, vp);
  drawTurnMe(renderer_, *pictures_, vp, options_.width, options_.height);
  if (!saveScreenshot(renderer_, options_.folder / (name + ".png"), error)) return false;
  // Recorded only once the file is written, so a failed name can be tried again and written()
  // counts real files.
  names_.insert(name);
  return true;
}

}  // namespace sw::sdl
