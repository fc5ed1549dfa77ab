// One frame of a 300-sprite scene at 1600 x 900: the game's own pictures (characters,
// buttons, balloons, stars, avatars over the ward background), mixed sorting orders and
// depths, some turned and scaled, a few texts. Target: under 4 ms of CPU per frame.
//
//   Frame300Software   SDL's software renderer into a 1600 x 900 surface: every pixel is
//                      blended on this thread, so CPU time is the whole cost of the frame.
//   Frame300Submit     the same frame into a 16 x 9 surface: the draw calls without pixels.
//   Frame300Prepare    the game's own part: walk, sort, place through the camera.
//   Frame40Software    a room and 40 pictures, the usual load of a treatment scene.
//   Frame300Window*    a 1600 x 900 window with the renderer the game picks, and with each
//                      of the two, drawn and presented; needs an X display (a private Xvfb
//                      is started when there is none). CPU time of the whole process,
//                      rasteriser threads included, except for ...MainThread.
//   WindowSession      the whole game in a real window: the menu, both rooms and the scenes
//                      between, a surgery and "Last", two seconds of game time each, as the
//                      window mode runs it; counters give the resident memory after the
//                      first step and the peak (VmHWM). The peak is the process's, so run it
//                      alone (bench/window-session.sh does). Target: peak under 70 MB.
//
// Needs the sw_sdl and sw_app libraries (see CMakeLists.txt).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "app/GameApp.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/GameRenderer.h"
#include "platform/core/ProcessStats.h"
#include "app/WindowRunner.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/TextCache.h"

namespace {

constexpr int kWidth = 1600, kHeight = 900, kSprites = 300;

void buildScene(sw::Engine& engine, int sprites = kSprites) {
  sw::GameObject& cam = engine.createObject("Main Camera");
  cam.setLocalPosition({0, 0, -10});
  engine.addComponent<sw::Camera>(cam);
  sw::GameObject& bg = engine.createObject("Background");
  bg.setLocalPosition({0, 0, 10});
  auto& bgSprite = engine.addComponent<sw::SpriteRenderer>(bg);
  bgSprite.sprite = "bg_ward";
  bgSprite.sortingOrder = -10;

  const char* pictures[] = {"star", "balloon_red", "balloon_blue", "balloon_yellow", "btn_next", "btn_back",
                            "btn_yes", "btn_no", "btn_close", "1", "2", "3", "hand_point", "btn_music_on",
                            "patient_boy", "nurse", "popup_small"};
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-8.5f, 8.5f), y(-4.5f, 4.5f), z(-1, 1), unit(0, 1);
  for (int i = 1; i < sprites; ++i) {
    sw::GameObject& o = engine.createObject("Sprite" + std::to_string(i));
    o.setLocalPosition({x(rng), y(rng), z(rng)});
    if (i % 5 == 0) o.setLocalRotation(sw::Quat::fromZDeg(360 * unit(rng)));
    if (i % 3 == 0) o.setLocalScale({0.5f + unit(rng), 0.5f + unit(rng), 1});
    auto& s = engine.addComponent<sw::SpriteRenderer>(o);
    const size_t n = sizeof pictures / sizeof pictures[0];
    // Big pictures are few in a real scene: one character or pop-up per 30 sprites.
    size_t pick = static_cast<size_t>(i) % (n - 3);
    if (i % 30 == 0) pick = n - 3 + static_cast<size_t>(i / 30) % 3;
    s.sprite = pictures[pick];
    s.sortingOrder = i % 4;
    if (i % 7 == 0) s.color = {1, 0.8f, 0.8f, 0.7f};
  }
  for (int i = 0; i < 4 && sprites == kSprites; ++i) {
    sw::GameObject& o = engine.createObject("Label" + std::to_string(i));
    o.setLocalPosition({-6.0f + 4 * i, 4, 0});
    auto& t = engine.addComponent<sw::TextMesh>(o);
    t.text = "Level " + std::to_string(i + 1);
    t.size = 0.6f;
  }
}

std::string artFolder() { return std::string(SW_SOURCE_DIR) + "/assets/art"; }

struct Frame {
  sw::Engine engine;
  SDL_Renderer* renderer;
  sw::sdl::PictureCache pictures;
  sw::sdl::TextCache texts;
  sw::sdl::SceneRenderer scene;
  explicit Frame(SDL_Renderer* r, int sprites = kSprites)
      : renderer(r), pictures(r, {}), texts(r, {}), scene(r, pictures, texts) {
    pictures.setFolder(artFolder());
    texts.openFont({});
    buildScene(engine, sprites);
  }
  sw::sdl::DrawStats draw(int width = kWidth, int height = kHeight) {
    return scene.draw(engine, sw::sdl::fitViewport(width, height));
  }
};

void report(benchmark::State& state, const sw::sdl::DrawStats& stats) {
  state.counters["sprites"] = stats.sprites + stats.texts;
  state.counters["Mpixels"] = stats.pixels / 1e6;  // drawn area with overdraw; the screen is 1.44
}

void softwareFrame(benchmark::State& state, int sprites, int width = kWidth, int height = kHeight) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  {
    Frame f(r, sprites);
    sw::sdl::DrawStats stats = f.draw(width, height);  // loads every picture once, outside the timing
    for (auto _ : state) {
      stats = f.draw(width, height);
      SDL_RenderFlush(r);
    }
    report(state, stats);
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

void BM_Frame300Software(benchmark::State& state) { softwareFrame(state, kSprites); }
BENCHMARK(BM_Frame300Software)->Unit(benchmark::kMillisecond);

// The same frame into a 16 x 9 target: every draw call is made, almost no pixel is touched.
// What is left is the game's and SDL's own work per frame, which a graphics card does not
// take over.
void BM_Frame300Submit(benchmark::State& state) { softwareFrame(state, kSprites, 16, 9); }
BENCHMARK(BM_Frame300Submit)->Unit(benchmark::kMillisecond);

// A treatment scene's usual load: the room and 40 pictures.
void BM_Frame40Software(benchmark::State& state) { softwareFrame(state, 41); }
BENCHMARK(BM_Frame40Software)->Unit(benchmark::kMillisecond);

// The game's own share of a frame, before any pixel: walking the objects, sorting, placing
// every picture through the camera. It is also all an unchanged frame costs, since the
// window does not draw a frame that looks like the one on screen.
void BM_Frame300Prepare(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  {
    Frame f(r);
    f.draw();
    uint64_t look = 0;
    for (auto _ : state) benchmark::DoNotOptimize(look = f.scene.prepare(f.engine, sw::sdl::fitViewport(kWidth, kHeight)));
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_Frame300Prepare)->Unit(benchmark::kMicrosecond);

// An X display for the window runs: the one in DISPLAY, else a private Xvfb.
pid_t xvfb = -1;
bool haveDisplay() {
  static int ready = -1;
  if (ready >= 0) return ready == 1;
  ready = 0;
  if (std::getenv("DISPLAY")) return (ready = 1);
  int fds[2];
  if (pipe(fds) != 0) return false;
  xvfb = fork();
  if (xvfb == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDERR_FILENO);
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char ch = 0;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
  close(fds[0]);
  if (number.empty()) return false;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return (ready = 1);
}

void windowFrame(benchmark::State& state, sw::sdl::RendererKind kind) {
  if (!haveDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no X display");
    return;
  }
  SDL_Window* w = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
  sw::sdl::RendererInfo info;
  SDL_Renderer* r = sw::sdl::createGameRenderer(w, kind, info);
  if (!r) {
    state.SkipWithError("no renderer");
    SDL_DestroyWindow(w);
    return;
  }
  state.SetLabel(info.name);
  {
    Frame f(r);
    sw::sdl::DrawStats stats = f.draw();
    SDL_RenderPresent(r);
    for (auto _ : state) {
      stats = f.draw();
      SDL_RenderPresent(r);
    }
    report(state, stats);
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_Frame300WindowChosen(benchmark::State& state) { windowFrame(state, sw::sdl::RendererKind::Auto); }
void BM_Frame300WindowSoftware(benchmark::State& state) { windowFrame(state, sw::sdl::RendererKind::Software); }
void BM_Frame300WindowOpenGL(benchmark::State& state) { windowFrame(state, sw::sdl::RendererKind::Accelerated); }
BENCHMARK(BM_Frame300WindowChosen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Frame300WindowSoftware)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Frame300WindowOpenGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
// The same, counting only this thread: the game's own cost of a frame when a rasteriser
// (a graphics card, or Mesa's threads) does the pixels.
void BM_Frame300WindowOpenGLMainThread(benchmark::State& state) { windowFrame(state, sw::sdl::RendererKind::Accelerated); }
BENCHMARK(BM_Frame300WindowOpenGLMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The session's scenes in the order a player meets them. Each is asked for as the game asks
// for a scene change, after two seconds in the one before; pictures a scene only shows after
// a tap are not reached, the scenes' own are.
constexpr const char* kSession[] = {"MainMenu",       "CharacterSelection", "RoomSelection", "SplashAfterRoom",
                                    "CheckUpScene",   "BloodTest",          "BloodReport",   "RoomSelection",
                                    "SplashAfterRoom", "StageSelection",    "StageSplash",   "BeeSting",
                                    "GetWellShots",   "Last"};
constexpr int kStepsPerScene = 120;

void BM_WindowSession(benchmark::State& state) {
  if (!haveDisplay()) {
    state.SkipWithError("no X display");
    return;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  long startKb = 0, peakKb = 0;
  for (auto _ : state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("sw_bench_session_" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    sw::AppOptions options;
    options.assetRoot = std::string(SW_SOURCE_DIR) + "/assets";
    options.dataDir = data;
    options.firstScene = kSession[0];
    std::filesystem::create_directories(data);
    auto app = std::make_unique<sw::GameApp>(options);
    sw::Engine& engine = app->engine();
    uint64_t steps = 0;
    engine.addFrameHook([&] {
      if (steps == 1) startKb = sw::residentKb();
      const uint64_t scene = steps / kStepsPerScene;
      if (steps % kStepsPerScene == 0 && scene > 0 && scene < std::size(kSession)) engine.scenes().loadScene(kSession[scene]);
      ++steps;
    });
    sw::WindowOptions window;
    // The screenshot mode runs one step a frame, as fast as the frames are drawn: the same
    // session every time, and no waiting on the clock.
    window.screenshot = (data / "last.png").string();
    window.screenshotAt = static_cast<double>(std::size(kSession) * kStepsPerScene) * sw::Engine::kStep;
    // The window's loop shuts the game down and drops it when the session ends.
    const int code = sw::runWindow(std::move(app), sw::sdl::makeSdlWindow(engine), window);
    peakKb = sw::peakResidentKb();
    std::filesystem::remove_all(data);
    if (code != 0) {
      state.SkipWithError("the window session ended with an error");
      return;
    }
  }
  state.counters["start_MB"] = static_cast<double>(startKb) / 1024;
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024;
}
BENCHMARK(BM_WindowSession)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
  return 0;
}
