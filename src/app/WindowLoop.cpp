#include "app/WindowLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/ProcessStats.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/headless/NetClockHook.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/LinkNotice.h"

namespace sw {

namespace {

constexpr int kMaxStepsPerFrame = 8;      // after a stall the game slows down, it does not race
constexpr double kScreenshotGiveUp = 60;  // seconds of steps past the wanted time (time scale 0)

std::string ms(double v) { return v < 0 ? std::string("(unknown)") : std::to_string(std::lround(v)) + " ms"; }

bool screenshotDue(const Engine& engine, double at) {
  if (engine.time() + 1e-9 >= at) return true;
  return static_cast<double>(engine.frame()) * Engine::kStep >= at + kScreenshotGiveUp;
}

}  // namespace

FrameLoop::FrameLoop(Engine& engine, std::unique_ptr<WindowBackend> window, WindowConfig config, WindowHooks hooks)
    : engine_(engine), window_(std::move(window)), config_(std::move(config)), hooks_(std::move(hooks)) {}

FrameLoop::~FrameLoop() = default;

bool FrameLoop::start() {
  try {
    return begin();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sunnyward: the window stopped: %s\n", e.what());
    code_ = 1;
    return false;
  }
}

bool FrameLoop::begin() {
#ifdef __GLIBC__
  // Picture pixels (megabytes each) then live in their own mappings, and a freed scene's go
  // back to the system. Left to itself glibc raises the threshold past the size of every
  // buffer freed, and the next scene's pictures land in heaps that never shrink.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  std::string error;
  if (!window_->openRecording(config_, error)) {
    std::fprintf(stderr, "sunnyward: %s\n", error.c_str());
    code_ = 1;
    return false;
  }
  if (!window_->open(config_, error)) {
    std::fprintf(stderr,
                 "sunnyward: no display to open the window on (%s); without one, use --headless --script FILE "
                 "or --walkthrough\n",
                 error.c_str());
    code_ = 2;
    return false;
  }
  firstFrameMs_ = msSinceProcessStart();
  // The sound device opens after the first scene frame: looking for one can take longer
  // than everything else the start does.
  if (hooks_.installAudio) hooks_.installAudio(window_->makeAudio());
  if (hooks_.boot && !hooks_.boot(error)) {
    std::fprintf(stderr, "sunnyward: the game cannot start: %s\n", error.c_str());
    code_ = 1;
    return false;
  }
  booted_ = true;
  window_->booted(engine_.scenes().assetRoot());

  fixedClock_ = !config_.screenshot.empty();
  // A screenshot runs one step per loop, not real time: downloads must arrive at fixed steps
  // too, or a picture due at 2 s of game time would not be there.
  // A recording does the same, or its replay would see them at other steps.
  if (fixedClock_ || !config_.record.empty()) fixNetClock(engine_);
  interval_ = window_->frameInterval();
  shotDue_ = fixedClock_ && config_.screenshotAt <= 0;
  last_ = window_->now();
  return true;
}

bool FrameLoop::frame() {
  if (ended_) return false;
  try {
    if (!step()) ended_ = true;
  } catch (const std::exception& e) {
    // Engine steps catch game errors themselves; this is the window's own failure.
    std::fprintf(stderr, "sunnyward: the window stopped: %s\n", e.what());
    code_ = 1;
    ended_ = true;
  }
  return !ended_;
}

bool FrameLoop::step() {
  frameStart_ = window_->now();
  ++frames_;
  if (!window_->pollEvents()) return false;
  window_->layout();

  int steps = 0;
  if (fixedClock_) {
    steps = shotDue_ ? 0 : 1;
  } else {
    backlog_ = std::min(backlog_ + (frameStart_ - last_), kMaxStepsPerFrame * Engine::kStep);
    steps = static_cast<int>(backlog_ / Engine::kStep);
    backlog_ -= steps * Engine::kStep;
  }
  last_ = frameStart_;
  for (int i = 0; i < steps && !engine_.services().quitRequested; ++i) {
    window_->beforeStep();
    engine_.step();
    window_->afterStep();
    if (fixedClock_ && screenshotDue(engine_, config_.screenshotAt)) shotDue_ = true;
  }
  if (engine_.services().quitRequested) return false;

  std::string error;
  const auto drawn = window_->draw(window_->now(), shotDue_, shotDue_ ? config_.screenshot : std::string(), error);
  if (drawn != WindowBackend::Drawn::Same) {
    ++drawnFrames_;
    if (firstSceneFrame_) {
      firstSceneFrame_ = false;
      engine_.log("window: first frame " + ms(firstFrameMs_) + " after start, first scene frame " +
                  ms(msSinceProcessStart()) + "; renderer " + window_->describe());
      // Once, where a parent sees it: the stored progress could only be read.
      if (const SettingsStore* store = engine_.services().store; store && !store->saveProblem().empty())
        LinkNotice::show(engine_, "Progress cannot be saved: " + store->saveProblem());
    }
  }
  if (shotDue_) {
    shotTaken_ = true;
    if (drawn == WindowBackend::Drawn::ShotFailed) {
      std::fprintf(stderr, "sunnyward: screenshot failed: %s\n", error.c_str());
      code_ = 1;
    }
    return false;
  }
  // A window that starts minimised shows no scene frame yet; its sound need not wait.
  if (!window_->soundOpened() && (!firstSceneFrame_ || window_->hidden())) window_->openSound();
  return true;
}

double FrameLoop::idle() const {
  // Vsync paces the loop where the display has it; elsewhere (a minimised window, Xvfb)
  // the loop sleeps until the next frame is due, waking early for input.
  if (fixedClock_ || ended_) return 0;
  const double spent = window_->now() - frameStart_;
  return spent < interval_ - 0.0005 ? interval_ - spent : 0;
}

void FrameLoop::rest() {
  if (const double wait = idle(); wait > 0) window_->waitForInput(wait);
}

int FrameLoop::finish() {
  if (finished_) return code_;
  finished_ = true;
  if (!booted_) return code_;
  if (fixedClock_ && !shotTaken_ && code_ == 0) {
    std::fprintf(stderr, "sunnyward: the game ended before %.3f s of game time; no screenshot written\n",
                 config_.screenshotAt);
    code_ = 1;
  }
  window_->finish();
  if (hooks_.shutdown) hooks_.shutdown();
  engine_.log("window: closed after " + std::to_string(frames_) + " frames, " + std::to_string(drawnFrames_) +
              " drawn (the others looked the same); resident memory " + std::to_string(residentKb() / 1024) +
              " MB, peak " + std::to_string(peakResidentKb() / 1024) + " MB");
  return code_;
}

int runWindowLoop(std::unique_ptr<WindowBackend> window, Engine& engine, const WindowConfig& config,
                  const WindowHooks& hooks) {
  FrameLoop loop(engine, std::move(window), config, hooks);
  if (loop.start())
    while (loop.frame()) loop.rest();
  return loop.finish();
}

}  // namespace sw
