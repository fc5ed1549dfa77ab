// Engine costs on the main thread.
// Targets: one step of a 500-object scene with 200 running tweens, 50 pending delayed calls and
// 20 running routines under 20 us; one step of the game's own main menu, standing, under 2 us;
// loading a 500-object scene file under 5 ms; a named call under 100 ns. "allocs/..." counts
// operator new calls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "../tests/support/Files.h"
#include "../tests/support/UniqueDir.h"
#include "app/GameApp.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"

#include "AllocationCounter.h"

namespace sw {

// A small game component: counts frames, re-arms its delayed call, runs a routine.
class BenchWorker : public Component {
 public:
  float phase = 0;
  int pings = 0;
  int ticks = 0;
  void update() override { phase += deltaTime(); }
  void Ping() {
    ++pings;
    invoke("Ping", 1.0f);
  }
  void Nudge() { ++pings; }
  Routine Pulse() {
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  Routine Blink() {
    while (true) {
      ++ticks;
      co_await WaitSeconds{0.25};
    }
  }
  static void bind(Binder<BenchWorker>& b) {
    b.field("phase", &BenchWorker::phase);
    b.method("Ping", &BenchWorker::Ping);
    b.method("Nudge", &BenchWorker::Nudge);
    b.routine("Pulse", &BenchWorker::Pulse);
    b.routine("Blink", &BenchWorker::Blink);
  }
};
SW_REGISTER_COMPONENT(BenchWorker);

namespace {

namespace fs = std::filesystem;

// 50 roots of 10 objects each (a root and 9 children): 500 objects, every one drawn, every
// other one touchable, one in five with a worker.
void buildScene(Engine& engine) {
  GameObject& cam = engine.createObject("Main Camera");
  cam.setPosition({0, 0, -10});
  engine.addComponent<Camera>(cam);
  int made = 1;
  for (int r = 0; made < 500; ++r) {
    GameObject& root = engine.createObject("Group" + std::to_string(r));
    root.setPosition({float(r % 10) - 5, float(r / 10) - 2, 0});
    ++made;
    engine.addComponent<SpriteRenderer>(root).sprite = "panel";
    for (int k = 0; k < 9 && made < 500; ++k, ++made) {
      GameObject& o = engine.createObject("Item" + std::to_string(k), &root);
      o.setLocalPosition({0.1f * float(k), 0.05f * float(k), 0});
      engine.addComponent<SpriteRenderer>(o).sortingOrder = k;
      if (made % 2 == 0) engine.addComponent<BoxCollider>(o);
      if (made % 5 == 0) engine.addComponent<BenchWorker>(o);
    }
  }
}

void report(benchmark::State& state, long long allocations, const char* name) {
  state.counters[name] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

void BM_Step500Objects(benchmark::State& state) {
  Engine engine;
  buildScene(engine);
  int tweens = 0, invokes = 0, routines = 0;
  engine.forEachObject([&](GameObject& o) {
    if (o.name().rfind("Item", 0) != 0) return true;
    if (tweens < 200) {
      TweenRequest t;
      t.kind = tweens % 2 ? TweenKind::ScaleTo : TweenKind::MoveTo;
      t.value = tweens % 2 ? Vec3{1.2f, 1.2f, 1} : Vec3{o.position().x + 1, o.position().y, 0};
      t.axes = AxisXY;
      t.duration = 0.5f + 0.01f * float(tweens % 50);
      t.loop = LoopMode::PingPong;
      t.ease = Ease::Linear;
      engine.tweens().start(o, t);
      ++tweens;
    }
    if (auto* w = o.getComponent<BenchWorker>()) {
      if (invokes < 50) w->invoke("Ping", 0.3f + 0.02f * float(invokes++));
      if (routines < 20) w->startCoroutine(routines++ % 2 ? "Pulse" : "Blink");
    }
    return true;
  });
  if (tweens != 200 || invokes != 50 || routines != 20) state.SkipWithError("scene too small");
  for (int i = 0; i < 120; ++i) engine.step();  // starts done, steady state
  const long long before = gAllocations;
  for (auto _ : state) engine.step();
  report(state, gAllocations - before, "allocs/step");
  state.counters["pending_calls"] = engine.pendingInvokeCount();
  state.counters["routines"] = engine.runningRoutineCount();
  state.counters["tweens"] = static_cast<double>(engine.tweens().size());
}
BENCHMARK(BM_Step500Objects)->Unit(benchmark::kMicrosecond);

// The heaviest scene standing: the game's main menu as the app boots it (its settings, a fresh
// data folder, the promotion canvas over it), after two seconds of game time so that its
// start steps and opening tweens are over. Nothing is pressed, so every step is the same work:
// updates, the canvas's layout and the pointer's idle pass.
void BM_MainMenuStep(benchmark::State& state) {
  sw::testing::UniqueDir data{fs::temp_directory_path(), "sw-bench-menu"};
  AppOptions options;
  options.assetRoot = fs::path(SW_SOURCE_DIR) / "assets";
  options.configFile = fs::path(SW_SOURCE_DIR) / "config" / "settings.json";
  options.dataDir = data.path();
  options.firstScene = "MainMenu";
  GameApp app(options);
  app.engine().trace().setSink([](const std::string&) {});
  std::string error;
  if (!app.boot(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine& engine = app.engine();
  for (int i = 0; i < 120; ++i) engine.step();
  if (engine.scenes().currentName() != "MainMenu") state.SkipWithError("left the menu");
  int objects = 0;
  engine.forEachObject([&](GameObject&) { return ++objects, true; });
  const long long before = gAllocations;
  for (auto _ : state) engine.step();
  report(state, gAllocations - before, "allocs/step");
  state.counters["objects"] = objects;
  app.shutdown();
}
BENCHMARK(BM_MainMenuStep)->Unit(benchmark::kMicrosecond);

// The same scene as a data file: a scene author's 500 objects with sprites, colliders, texts and
// references between them.
void writeSceneAssets(const fs::path& root) {
  fs::create_directories(root / "prefabs");
  sw::testing::writeFile(root / "scenes" / "build.json", R"({"scenes": ["Big"]})");
  nlohmann::json objects = nlohmann::json::array();
  objects.push_back({{"id", "cam"},
                     {"name", "Main Camera"},
                     {"position", {0, 0, -10}},
                     {"components", {{{"class", "Camera"}, {"orthographicSize", 5}}}}});
  int made = 1;
  for (int r = 0; made < 500; ++r) {
    nlohmann::json group = {{"id", "g" + std::to_string(r)},
                            {"name", "Group" + std::to_string(r)},
                            {"position", {r % 10 - 5, r / 10 - 2, 0}},
                            {"components", {{{"class", "SpriteRenderer"}, {"sprite", "panel"}}}}};
    ++made;
    nlohmann::json kids = nlohmann::json::array();
    for (int k = 0; k < 9 && made < 500; ++k, ++made) {
      nlohmann::json comps = nlohmann::json::array();
      comps.push_back({{"class", "SpriteRenderer"}, {"sprite", "item" + std::to_string(k)}, {"sortingOrder", k},
                       {"color", {1, 1, 1, 0.5}}});
      if (made % 2 == 0) comps.push_back({{"class", "BoxCollider"}, {"size", {1, 1, 0}}});
      if (made % 5 == 0) comps.push_back({{"class", "TextMesh"}, {"text", "Item " + std::to_string(made)}});
      if (made % 7 == 0) comps.push_back({{"class", "BenchWorker"}, {"phase", 0.5}});
      kids.push_back({{"id", "o" + std::to_string(made)},
                      {"name", "Item" + std::to_string(k)},
                      {"position", {0.1 * k, 0.05 * k}},
                      {"scale", {1, 1}},
                      {"components", comps}});
    }
    group["children"] = kids;
    objects.push_back(group);
  }
  sw::testing::writeFile(root / "scenes" / "Big.json", "// generated\n" + nlohmann::json{{"objects", objects}}.dump(1));
}

class SceneFiles {
 public:
  SceneFiles() { writeSceneAssets(root_); }
  const fs::path& root() const { return root_.path(); }

 private:
  sw::testing::UniqueDir root_{fs::temp_directory_path(), "sw-bench-scene"};
};

// Into an empty engine: read, parse, build, set fields, wake.
void BM_LoadScene500(benchmark::State& state) {
  SceneFiles files;
  long long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    engine->scenes().setAssetRoot(files.root());
    const long long before = gAllocations;
    state.ResumeTiming();
    if (!engine->scenes().loadNow("Big")) state.SkipWithError("load failed");
    state.PauseTiming();
    allocations += gAllocations - before;
    if (engine->roots().size() != 51) state.SkipWithError("unexpected scene");
    engine.reset();
    state.ResumeTiming();
  }
  report(state, allocations, "allocs/load");
}
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMillisecond);

// A scene change onto the same scene: the 500 old objects are destroyed as well.
void BM_SceneChange500(benchmark::State& state) {
  SceneFiles files;
  Engine engine;
  engine.scenes().setAssetRoot(files.root());
  engine.scenes().loadNow("Big");
  for (auto _ : state) {
    engine.scenes().loadNow("Big");
    state.PauseTiming();
    engine.step();  // frees the old scene's objects
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneChange500)->Unit(benchmark::kMillisecond);

// Only reading and parsing the file, to see what part of a load it is.
void BM_ParseScene500(benchmark::State& state) {
  SceneFiles files;
  for (auto _ : state) benchmark::DoNotOptimize(SceneLoader::parseFile(files.root() / "scenes" / "Big.json"));
  state.counters["file_KiB"] = static_cast<double>(fs::file_size(files.root() / "scenes" / "Big.json")) / 1024;
}
BENCHMARK(BM_ParseScene500)->Unit(benchmark::kMillisecond);

// A named call on an object with three components, one of which has the method.
void BM_NamedCall(benchmark::State& state) {
  Engine engine;
  GameObject& o = engine.createObject("MainScript");
  engine.addComponent<SpriteRenderer>(o);
  engine.addComponent<BoxCollider>(o);
  engine.addComponent<BenchWorker>(o);
  const long long before = gAllocations;
  for (auto _ : state) engine.sendMessage(o, "Nudge");
  report(state, gAllocations - before, "allocs/call");
}
BENCHMARK(BM_NamedCall);

// One component's method by name (a button's target, a delayed call).
void BM_CallMethod(benchmark::State& state) {
  Engine engine;
  GameObject& o = engine.createObject("MainScript");
  auto& w = engine.addComponent<BenchWorker>(o);
  const long long before = gAllocations;
  for (auto _ : state) engine.callMethod(w, "Nudge");
  report(state, gAllocations - before, "allocs/call");
}
BENCHMARK(BM_CallMethod);

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
