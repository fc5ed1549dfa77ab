/*
 * Runs the game's window on SDL: it opens the window and its renderer, passes events on to the
 * game's input, and shows the scene. layout() works out the game area from the window's current
 * size and publishes it, and draw() then uses that stored area, so layout() has to come first.
 * draw() compares the scene's fingerprint with the one last shown and skips the work when nothing
 * asks for a new frame. Events that may have spoiled the window's pixels set a shared redraw flag,
 * which stays up until a frame is presented.
 */
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/DebugOverlay.h"
#include "platform/sdl/DeferredAudio.h"
#include "platform/sdl/GameRenderer.h"
#include "platform/sdl/InputMapper.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SceneFade.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SessionRecorder.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TurnMe.h"

namespace sw::sdl {

namespace {

class SdlWindow final : public WindowBackend {
 public:
  explicit SdlWindow(Engine& engine) : engine_(engine), input_(engine) {}
  ~SdlWindow() override {
    // Textures go before their renderer, the renderer before its window.
    scene_.reset();
    texts_.reset();
    pictures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // True when no recording is asked for. Otherwise the recorder is only opened here, and booted()
  // starts it.
  bool openRecording(const WindowConfig& config, std::string& error) override {
    if (config.record.empty()) return true;
    recorder_ = SessionRecorder::open(config.record, error);
    recordFile_ = config.record;
    return recorder_ != nullptr;
  }

  bool open(const WindowConfig& config, std::string& error) override {
    // When a screenshot is asked for, draw() does not let the fade follow the scene by the real
    // clock.
    fixedClock_ = !config.screenshot.empty();
    // Hints go first, since SDL reads some of them only while video starts.
    setWindowHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = SDL_GetError();
      return false;
    }
    // Set at once, so the destructor shuts video down even when a later step of open() fails.
    videoStarted_ = true;
    // With no display SDL falls back on drivers that show nothing: a window nobody can see
    // would play on for ever. They serve only when asked for by name (tests, pictures).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // With no driver asked for, "dummy" is refused here; with "dummy" named in the hint, the same
    // driver is accepted.
    if (driver && !(asked && *asked) && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
      error = std::string("only SDL's ") + driver + " video driver is there, which shows nothing";
      return false;
    }
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(config.width, 1), std::max(config.height, 1),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window_) {
      error = SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, 160, 160);
    RendererInfo info;
    renderer_ = createGameRenderer(window_, RendererKind::Auto, info);
    if (!renderer_) {
      error = SDL_GetError();
      return false;
    }
    rendererName_ = info.name;
    vsync_ = info.vsync;
    SDL_StopTextInput();  // SDL starts with it on; it waits for the game to open its keyboard

    auto log = [this](std::string_view line) { engine_.log(line); };
    pictures_ = std::make_unique<PictureCache>(renderer_, log);
    texts_ = std::make_unique<TextCache>(renderer_, log);
    scene_ = std::make_unique<SceneRenderer>(renderer_, *pictures_, *texts_, log);
    // The first frame goes out before anything is loaded, so the window shows at once.
    scene_->draw(engine_, geometry());
    SDL_RenderPresent(renderer_);
    return true;
  }

  std::unique_ptr<AudioBackend> makeAudio() override {
    auto deferred = std::make_unique<DeferredAudio>(engine_);
    audio_ = deferred.get();
    return deferred;
  }
  // True only when this very call opened the device: no audio made yet, a device already open and
  // a failed opening all give false.
  bool openSound() override { return audio_ && !audio_->opened() && audio_->openDevice(); }
  // Without makeAudio() there is nothing left to open, so that counts as opened.
  bool soundOpened() const override { return !audio_ || audio_->opened(); }

  // Needs the caches made by open(). The recorder begins before the input gets hold of it, so no
  // input is handed to it ahead of its start.
  void booted(const std::filesystem::path& assetRoot) override {
    pictures_->setFolder(assetRoot / "art");
    texts_->openFont(assetRoot / "fonts");
    if (recorder_) {
      recorder_->begin(engine_);
      input_.setRecorder(recorder_.get());
      engine_.log("window: recording the session to " + recordFile_.string());
    }
  }

  bool pollEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        // Key repeats are left out, so holding F1 toggles the overlay once instead of flickering
        // it.
        return false;
      } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F1 && !e.key.repeat) {
        overlay_.toggle();
        redraw_ = true;
      } else if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET) {
        redraw_ = true;  // shown, exposed, resized: the window's pixels may be gone
      } else if (e.type == SDL_RENDER_DEVICE_RESET) {
        // A device reset costs the renderer its textures, so the pictures, the texts and the
        // scene's own textures are each dealt with before the next frame.
        pictures_->setFolder(pictures_->folder());
        texts_->clear();
        scene_->clearTextures();
        redraw_ = true;
      } else {
        input_.handle(e);
      }
    }
    return true;
  }

  // The game area is worked out afresh on each call, so a resize or a scene with another layout
  // takes effect here. The safe area is published against the same viewport.
  void layout() override {
    viewport_ = geometry();
    publish(viewport_, engine_.services());
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    publishSafeArea(viewport_, ow, oh, safeOutput_, engine_.services());
    if (recorder_) recorder_->gameArea(viewport_.w, viewport_.h);
    input_.syncTextInput();
  }

  void beforeStep() override {
    if (recorder_) recorder_->beforeStep(engine_);
  }
  void afterStep() override {
    if (recorder_) recorder_->afterStep();
  }

  Drawn draw(double now, bool force, const std::string& screenshot, std::string& error) override {
    if (!fixedClock_) fade_.track(engine_, now);
    // A frame that would look exactly like the one on screen is not drawn again: an idle
    // scene then costs next to nothing, whatever the renderer.
    const uint64_t look = scene_->prepare(engine_, viewport_);
    // The flag is only raised here, never lowered, so a reason noted by pollEvents() survives an
    // unchanged fingerprint.
    if (look != shownLook_ || overlay_.on() || fade_.wantsFrame(now)) redraw_ = true;
    // A hidden window returns with redraw_ still up, so the change is drawn once the window shows
    // again. Force overrides both tests.
    if (!force && (!redraw_ || hidden())) return Drawn::Same;
    // Taken before render() to tell afterwards how it drew: 7 before and 8 after means only the
    // changed parts were drawn.
    const uint64_t partial = scene_->partialFrames();
    scene_->render();
    fade_.draw(renderer_, viewport_, now);
    overlay_.draw(renderer_, engine_, viewport_, *texts_);
    // A frame drawn in part leaves the bars as they were, the picture in them included:
    // drawn again over itself, its soft edges would darken.
    if (scene_->partialFrames() == partial) drawTurnMe();
    // They drew over the scene's frame: the next one must not build on these pixels.
    if (overlay_.on() || fade_.wantsFrame(now)) scene_->invalidate();
    Drawn drawn = Drawn::Presented;
    if (!screenshot.empty()) {
      // Read before presenting, because the back buffer's content is not defined afterwards. A
      // failed write still lets the frame be shown.
      if (saveScreenshot(renderer_, screenshot, error))
        engine_.log("window: screenshot written to " + screenshot);
      else
        drawn = Drawn::ShotFailed;
    }
    SDL_RenderPresent(renderer_);
    shownLook_ = look;
    redraw_ = false;
    return drawn;
  }

  void finish() override {
    if (recorder_) recorder_->finish();
  }

  // Seconds from an arbitrary start, so only differences between two calls mean anything.
  double now() const override {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
  }
  // A 50 Hz display gives 0.02 seconds. SDL reports a rate of 0 when it does not know it, and the
  // engine's step then stands in.
  double frameInterval() const override {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
      return 1.0 / mode.refresh_rate;
    return Engine::kStep;
  }
  bool hidden() const override {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  }
  // The null event leaves what arrived in the queue for pollEvents(). The time is cut to whole
  // milliseconds: 0.0166 seconds waits at most 16, and under 0.001 does not wait.
  void waitForInput(double seconds) override { SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000)); }
  std::string describe() const override { return rendererName_ + (vsync_ ? " with vsync" : ""); }
  void screenToWindow(float screenX, float screenY, float& windowX, float& windowY) const override {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const Vec2 out = toWindow(viewport_, screenX, screenY);
    // The viewport is in output pixels, which outnumber window units on a high-density display:
    // with 1600 pixels across an 800-unit window, x 400 becomes 200. An output of size 0 skips the
    // division.
    windowX = ow > 0 ? out.x * static_cast<float>(ww) / static_cast<float>(ow) : out.x;
    windowY = oh > 0 ? out.y * static_cast<float>(wh) / static_cast<float>(oh) : out.y;
  }
  // Only stored; the game learns of it at the next layout().
  void setSafeArea(const Services::Insets& outputPixels) override { safeOutput_ = outputPixels; }

 private:
  void drawTurnMe() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Qualified because this method's own name hides the free function.
    sdl::drawTurnMe(renderer_, *pictures_, viewport_, ow, oh);
  }

  // Besides returning the game area, it hands the input mapper both sizes, so pointer positions
  // follow the same area that is drawn.
  GameViewport geometry() {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const GameViewport vp = fitViewport(ow, oh, engine_.scenes().portraitLayout());
    input_.setGeometry(vp, ww, wh, ow, oh);
    return vp;
  }

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  std::string rendererName_;
  bool vsync_ = false;
  bool fixedClock_ = false;
  std::unique_ptr<PictureCache> pictures_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<SceneRenderer> scene_;
  InputMapper input_;
  DebugOverlay overlay_;
  SceneFade fade_;
  DeferredAudio* audio_ = nullptr;  // owned by the game's services once made
  std::unique_ptr<SessionRecorder> recorder_;
  std::filesystem::path recordFile_;
  GameViewport viewport_;
  Services::Insets safeOutput_;
  // Starts true, so the first draw() of a visible window goes through even if its fingerprint
  // equals the initial shownLook_.
  bool redraw_ = true;
  uint64_t shownLook_ = 0;
};

}  // namespace

// Video starts only in open(), where a failure can be returned with its reason.
std::unique_ptr<WindowBackend> makeSdlWindow(Engine& engine) { return std::make_unique<SdlWindow>(engine); }

}  // namespace sw::sdl
