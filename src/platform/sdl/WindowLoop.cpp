#include "platform/headless/NetClockHook.h"
#include "platform/sdl/WindowLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL.h>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/DebugOverlay.h"
#include "platform/sdl/DeferredAudio.h"
#include "platform/sdl/GameRenderer.h"
#include "platform/sdl/InputMapper.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/ProcessStats.h"
#include "platform/sdl/SceneFade.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SessionRecorder.h"
#include "platform/sdl/TextCache.h"

namespace sw::sdl {

namespace {

constexpr int kMaxStepsPerFrame = 8;      // after a stall the game slows down, it does not race
constexpr double kScreenshotGiveUp = 60;  // seconds of steps past the wanted time (time scale 0)

std::string ms(double v) { return v < 0 ? std::string("(unknown)") : std::to_string(std::lround(v)) + " ms"; }

class Window {
 public:
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  bool open(const WindowConfig& config, std::string& error) {
    setWindowHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = SDL_GetError();
      return false;
    }
    videoStarted = true;
    window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(config.width, 1), std::max(config.height, 1),
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) {
      error = SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window, 160, 160);
    RendererInfo info;
    renderer = createGameRenderer(window, RendererKind::Auto, info);
    if (!renderer) {
      error = SDL_GetError();
      return false;
    }
    rendererName = info.name;
    vsync = info.vsync;
    SDL_StopTextInput();  // SDL starts with it on; it waits for the game to open its keyboard
    return true;
  }
  GameViewport geometry(InputMapper& input, bool portraitLayout) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const GameViewport vp = fitViewport(ow, oh, portraitLayout);
    input.setGeometry(vp, ww, wh, ow, oh);
    return vp;
  }
  double frameInterval() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
      return 1.0 / mode.refresh_rate;
    return Engine::kStep;
  }
  bool hidden() const { return (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0; }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string rendererName;
  bool vsync = false;
  bool videoStarted = false;
};

double seconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

bool screenshotDue(const Engine& engine, double at) {
  if (engine.time() + 1e-9 >= at) return true;
  return static_cast<double>(engine.frame()) * Engine::kStep >= at + kScreenshotGiveUp;
}

int loop(Engine& engine, const WindowConfig& config, const WindowHooks& hooks) {
#ifdef __GLIBC__
  // Picture pixels (megabytes each) then live in their own mappings, and a freed scene's go
  // back to the system. Left to itself glibc raises the threshold past the size of every
  // buffer freed, and the next scene's pictures land in heaps that never shrink.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  Window win;
  std::string error;
  std::unique_ptr<SessionRecorder> recorder;
  // Checked before anything shows: a recording that cannot be written is no session to play.
  if (!config.record.empty() && !(recorder = SessionRecorder::open(config.record, error))) {
    std::fprintf(stderr, "sunnyward: %s\n", error.c_str());
    return 1;
  }
  if (!win.open(config, error)) {
    std::fprintf(stderr,
                 "sunnyward: no display to open the window on (%s); without one, use --headless --script FILE "
                 "or --walkthrough\n",
                 error.c_str());
    return 2;
  }

  auto log = [&engine](std::string_view line) { engine.log(line); };
  PictureCache pictures(win.renderer, log);
  TextCache texts(win.renderer, log);
  SceneRenderer scene(win.renderer, pictures, texts, log);
  InputMapper input(engine);
  DebugOverlay overlay;
  SceneFade fade;

  // The first frame goes out before anything is loaded, so the window shows at once.
  scene.draw(engine, win.geometry(input, engine.scenes().portraitLayout()));
  SDL_RenderPresent(win.renderer);
  const double firstFrameMs = msSinceProcessStart();

  // The sound device opens after the first scene frame: looking for one can take longer
  // than everything else the start does.
  DeferredAudio* audio = nullptr;
  if (hooks.installAudio) {
    auto deferred = std::make_unique<DeferredAudio>(engine);
    audio = deferred.get();
    hooks.installAudio(std::move(deferred));
  }

  if (hooks.boot && !hooks.boot(error)) {
    std::fprintf(stderr, "sunnyward: the game cannot start: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path root = engine.scenes().assetRoot();
  pictures.setFolder(root / "art");
  texts.openFont(root / "fonts");

  const bool fixedClock = !config.screenshot.empty();
  // A screenshot runs one step per loop, not real time: downloads must arrive at fixed steps
  // too, or a picture due at 2 s of game time would not be there.
  // A recording does the same, or its replay would see them at other steps.
  if (fixedClock || recorder) fixNetClock(engine);
  if (recorder) {
    recorder->begin(engine);
    input.setRecorder(recorder.get());
    engine.log("window: recording the session to " + config.record.string());
  }
  const double interval = win.frameInterval();
  bool shotDue = fixedClock && config.screenshotAt <= 0;
  bool shotTaken = false;
  bool firstSceneFrame = true;
  bool redraw = true;
  uint64_t frames = 0, drawnFrames = 0;
  uint64_t shownLook = 0;
  int code = 0;
  double backlog = 0;
  Uint64 last = SDL_GetPerformanceCounter();

  for (bool quit = false; !quit;) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    ++frames;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        quit = true;
      } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F1 && !e.key.repeat) {
        overlay.toggle();
        redraw = true;
      } else if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET) {
        redraw = true;  // shown, exposed, resized: the window's pixels may be gone
      } else if (e.type == SDL_RENDER_DEVICE_RESET) {
        pictures.setFolder(pictures.folder());
        texts.clear();
        scene.clearTextures();
        redraw = true;
      } else {
        input.handle(e);
      }
    }
    if (quit) break;

    const GameViewport vp = win.geometry(input, engine.scenes().portraitLayout());
    publish(vp, engine.services());
    if (recorder) recorder->gameArea(vp.w, vp.h);
    input.syncTextInput();

    int steps = 0;
    if (fixedClock) {
      steps = shotDue ? 0 : 1;
    } else {
      backlog = std::min(backlog + seconds(frameStart - last), kMaxStepsPerFrame * Engine::kStep);
      steps = static_cast<int>(backlog / Engine::kStep);
      backlog -= steps * Engine::kStep;
    }
    last = frameStart;
    for (int i = 0; i < steps && !engine.services().quitRequested; ++i) {
      if (recorder) recorder->beforeStep(engine);
      engine.step();
      if (recorder) recorder->afterStep();
      if (fixedClock && screenshotDue(engine, config.screenshotAt)) shotDue = true;
    }
    if (engine.services().quitRequested) break;
    const double now = seconds(SDL_GetPerformanceCounter());
    if (!fixedClock) fade.track(engine, now);

    // A frame that would look exactly like the one on screen is not drawn again: an idle
    // scene then costs next to nothing, whatever the renderer.
    const uint64_t look = scene.prepare(engine, vp);
    if (look != shownLook || overlay.on() || fade.wantsFrame(now)) redraw = true;
    if ((redraw && !win.hidden()) || shotDue) {
      scene.render();
      fade.draw(win.renderer, vp, now);
      overlay.draw(win.renderer, engine, vp, texts);
      if (shotDue) {
        shotTaken = true;
        if (saveScreenshot(win.renderer, config.screenshot, error)) {
          engine.log("window: screenshot written to " + config.screenshot);
        } else {
          std::fprintf(stderr, "sunnyward: screenshot failed: %s\n", error.c_str());
          code = 1;
        }
        quit = true;
      }
      SDL_RenderPresent(win.renderer);
      ++drawnFrames;
      shownLook = look;
      redraw = false;
      if (firstSceneFrame) {
        firstSceneFrame = false;
        std::string line = "window: first frame ";
        line += ms(firstFrameMs);
        line += " after start, first scene frame ";
        line += ms(msSinceProcessStart());
        line += "; renderer " + win.rendererName + (win.vsync ? " with vsync" : "");
        engine.log(line);
      }
    }
    // A window that starts minimised shows no scene frame yet; its sound need not wait.
    if (audio && !audio->opened() && (!firstSceneFrame || win.hidden())) audio->openDevice();

    // Vsync paces the loop where the display has it; elsewhere (a minimised window, Xvfb)
    // the loop sleeps until the next frame is due, waking early for input.
    if (!fixedClock) {
      const double spent = seconds(SDL_GetPerformanceCounter() - frameStart);
      if (spent < interval - 0.0005) SDL_WaitEventTimeout(nullptr, static_cast<int>((interval - spent) * 1000));
    }
  }

  if (fixedClock && !shotTaken) {
    std::fprintf(stderr, "sunnyward: the game ended before %.3f s of game time; no screenshot written\n",
                 config.screenshotAt);
    code = 1;
  }
  if (recorder) recorder->finish();
  if (hooks.shutdown) hooks.shutdown();
  engine.log("window: closed after " + std::to_string(frames) + " frames, " + std::to_string(drawnFrames) +
             " drawn (the others looked the same); resident memory " + std::to_string(residentKb() / 1024) +
             " MB, peak " + std::to_string(peakResidentKb() / 1024) + " MB");
  return code;
}

}  // namespace

int runWindowLoop(Engine& engine, const WindowConfig& config, const WindowHooks& hooks) {
  try {
    return loop(engine, config, hooks);
  } catch (const std::exception& e) {
    // Engine steps catch game errors themselves; this is the window's own failure.
    std::fprintf(stderr, "sunnyward: the window stopped: %s\n", e.what());
    if (hooks.shutdown) hooks.shutdown();
    return 1;
  }
}

}  // namespace sw::sdl
