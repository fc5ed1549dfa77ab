// Frame work in a played session in a real window: the menu (its profile pop-up opened half a
// second in), both rooms, a surgery (a rank reached half a second in: the rank pop-up over
// its wall) and "Last", each scene asked for after two seconds of game time in the one before,
// one step a frame (the screenshot mode's clock: no waiting on the display's pace), at
// 1600 x 900. Frame work is the main thread's CPU time from one step to the next: the step,
// working out the frame, drawing it and handing it to the display. The two frames after a
// scene change (loading it, then decoding its pictures) are counted apart.
// Target: p99 under 6 ms in every scene on the software renderer.
// Run under a display: bench/window-frames.sh starts one with Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "app/WindowRunner.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/window/WindowBackend.h"
#include "platform/services/SettingsStore.h"
#include "session/AvatarLevelScript.h"
#include "session/AvatarandLevelScript.h"

namespace {

const char* const kSession[] = {"MainMenu",       "CharacterSelection", "RoomSelection", "SplashAfterRoom",
                                "CheckUpScene",   "BloodTest",          "BloodReport",   "RoomSelection",
                                "SplashAfterRoom", "StageSelection",    "StageSplash",   "BeeSting",
                                "GetWellShots",   "Last"};
constexpr int kStepsPerScene = 120;

double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * double(v.size() - 1) + 0.5));
  return v[k];
}

void BM_WindowFrames(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X display");
    return;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::map<std::string, std::vector<double>> byScene;
  std::vector<std::string> order;
  std::vector<double> all, changes;
  for (auto _ : state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("sw_bench_frames_" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    sw::AppOptions options;
    options.assetRoot = std::string(SW_SOURCE_DIR) + "/assets";
    options.dataDir = data;
    options.firstScene = kSession[0];
    auto app = std::make_unique<sw::GameApp>(options);
    sw::Engine& engine = app->engine();
    uint64_t steps = 0;
    double last = 0;
    std::string shown;
    int sinceChange = 0;
    engine.addFrameHook([&] {
      const double now = threadMs();
      // The frame that ended here belongs to the scene that was shown in it.
      if (steps > 2) {
        const double ms = now - last;
        if (sinceChange < 2) {
          changes.push_back(ms);
        } else {
          if (!byScene.count(shown)) order.push_back(shown);
          byScene[shown].push_back(ms);
          all.push_back(ms);
        }
      }
      std::string current = engine.scenes().currentName();
      const uint64_t inScene = steps % kStepsPerScene;
      if (current == "MainMenu" && inScene == 30)
        if (auto* profile = engine.findObjectOfType<sw::AvatarLevelScript>()) profile->ShowPopUp();
      if (current == "GetWellShots" && inScene == 30)
        if (auto* ranks = engine.findObjectOfType<sw::AvatarandLevelScript>(); ranks && engine.services().store) {
          engine.services().store->setInt("TargetLevel", 12);
          engine.services().store->setInt("LevelAchieved", 12);
          ranks->LevelFunction();
        }
      if ((current == "MainMenu" || current == "GetWellShots") && inScene >= 30) current += " + pop-up";
      sinceChange = current == shown ? sinceChange + 1 : 0;
      shown = current;
      const uint64_t scene = steps / kStepsPerScene;
      if (steps % kStepsPerScene == 0 && scene > 0 && scene < std::size(kSession)) engine.scenes().loadScene(kSession[scene]);
      ++steps;
      last = threadMs();
      // The hook's own bookkeeping is left out of the next frame.
    });
    sw::WindowOptions window;
    window.width = 1600;
    window.height = 900;
    window.screenshot = (data / "last.png").string();
    window.screenshotAt = static_cast<double>(std::size(kSession) * kStepsPerScene) * sw::Engine::kStep;
    // The window's loop shuts the game down and drops it when the session ends.
    const int code = sw::runWindow(std::move(app), sw::sdl::makeSdlWindow(engine), window);
    std::filesystem::remove_all(data);
    if (code != 0) {
      state.SkipWithError("the window session ended with an error");
      return;
    }
  }
  for (const std::string& scene : order) {
    const auto& v = byScene[scene];
    std::fprintf(stderr, "frames %-20s n=%4zu p50=%.2f p99=%.2f max=%.2f ms\n", scene.c_str(), v.size(),
                 percentile(v, 0.5), percentile(v, 0.99), *std::max_element(v.begin(), v.end()));
  }
  std::fprintf(stderr, "frames %-20s n=%4zu p50=%.2f p99=%.2f max=%.2f ms\n", "(scene changes)", changes.size(),
               percentile(changes, 0.5), percentile(changes, 0.99),
               changes.empty() ? 0.0 : *std::max_element(changes.begin(), changes.end()));
  double worstP99 = 0;
  for (const auto& [scene, v] : byScene) worstP99 = std::max(worstP99, percentile(v, 0.99));
  state.counters["p50_ms"] = percentile(all, 0.5);
  state.counters["p99_ms"] = percentile(all, 0.99);
  state.counters["max_ms"] = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
  state.counters["worst_scene_p99_ms"] = worstP99;
}
BENCHMARK(BM_WindowFrames)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
