// How the engine's operations grow with the size of the scene: each at 100, 1k, 10k and 100k
// objects (or calls, or colliders). "per_item" is the time of one operation over all N divided
// by N; a row whose per_item stays flat from 1k to 100k grows linearly, N log N grows it by
// about 1.7x from 1k to 100k, quadratic by 100x.
// Targets: destroying 100k roots < 20 ms; 100k delayed calls falling due in one step < 30 ms;
// a pick among 10k colliders < 0.1 ms; the main camera found without a walk over the scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/tween/TweenManager.h"

namespace sw {

// Counts its delayed calls and its updates.
class ScaleWorker : public Component {
 public:
  int ticks = 0;
  int updates = 0;
  void update() override { ++updates; }
  void Tick() { ++ticks; }
  static void bind(Binder<ScaleWorker>& b) { b.method("Tick", &ScaleWorker::Tick); }
};
SW_REGISTER_COMPONENT(ScaleWorker);

namespace {

void perItem(benchmark::State& state) {
  state.counters["per_item"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A screen the camera maps onto: 10 world units high.
void addCamera(Engine& engine) {
  engine.services().screenWidth = 1600;
  engine.services().screenHeight = 900;
  GameObject& cam = engine.createObject("Main Camera");
  cam.setPosition({0, 0, -10});
  engine.addComponent<Camera>(cam);
}

// N roots with a collider each, on a grid of 0.1-unit cells (each box 0.1 wide: a point
// falls in one or two of them).
void addColliders(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) {
    GameObject& o = engine.createObject("Box" + std::to_string(i));
    o.setPosition({float(i % 100) * 0.1f - 5, float(i / 100 % 100) * 0.1f - 5, float(i / 10000)});
    engine.addComponent<BoxCollider>(o).size = {0.1f, 0.1f, 0.1f};
  }
}

void BM_CreateRoots(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) engine->addComponent<BoxCollider>(engine->createObject("Box"));
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  perItem(state);
}

// Destroying every root, then the step that frees them.
void BM_DestroyRoots(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    std::vector<GameObject*> roots;
    for (int i = 0; i < n; ++i) {
      roots.push_back(&engine->createObject("Box"));
      engine->addComponent<BoxCollider>(*roots.back());
    }
    state.ResumeTiming();
    for (GameObject* o : roots) engine->destroy(*o);
    engine->step();
    state.PauseTiming();
    if (!engine->roots().empty()) state.SkipWithError("roots left");
    engine.reset();
    state.ResumeTiming();
  }
  perItem(state);
}

// N delayed calls that fall due in the same step: that step.
void BM_DelayedCallsDue(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    std::vector<ScaleWorker*> workers;
    for (int i = 0; i < n; ++i) {
      workers.push_back(&engine->addComponent<ScaleWorker>(engine->createObject("Worker")));
      engine->invoke(*workers.back(), "Tick", 0.05f);
    }
    engine->step();
    engine->step();
    state.ResumeTiming();
    engine->step();  // at 3/60 s every call is due
    state.PauseTiming();
    if (engine->pendingInvokeCount() != 0 || workers.back()->ticks != 1) state.SkipWithError("calls not run");
    engine.reset();
    state.ResumeTiming();
  }
  perItem(state);
}

// Cancelling each of N components' pending call.
void BM_CancelInvokes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    std::vector<ScaleWorker*> workers;
    for (int i = 0; i < n; ++i) {
      workers.push_back(&engine->addComponent<ScaleWorker>(engine->createObject("Worker")));
      engine->invoke(*workers.back(), "Tick", 10.0f);
    }
    state.ResumeTiming();
    for (ScaleWorker* w : workers) engine->cancelInvoke(*w, "Tick");
    state.PauseTiming();
    if (engine->pendingInvokeCount() != 0) state.SkipWithError("calls left");
    engine.reset();
    state.ResumeTiming();
  }
  perItem(state);
}

// One pointer-down pick among N colliders ("per_item" is per collider here).
void BM_Pick(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  addCamera(engine);
  addColliders(engine, n);
  // Over the box at grid cell (37, 42) when there are that many, else over the last one.
  const int target = n > 4237 ? 4237 : n - 1;
  const Vec3 at = engine.find("Box" + std::to_string(target))->position();
  const Vec3 screen = Camera::main(engine)->worldToScreen(at);
  for (auto _ : state) benchmark::DoNotOptimize(engine.input().pick({screen.x, screen.y}));
  if (engine.input().pick({screen.x, screen.y}) != engine.find("Box" + std::to_string(target)))
    state.SkipWithError("picked the wrong box");
  perItem(state);
}

// The main camera among N objects, the camera made last (where a walk finds it last).
void BM_MainCamera(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  addColliders(engine, n);
  addCamera(engine);
  for (auto _ : state) benchmark::DoNotOptimize(Camera::main(engine));
  if (!Camera::main(engine)) state.SkipWithError("no camera");
  perItem(state);
}

// One step of N objects, each with an updating component.
void BM_Step(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  for (int i = 0; i < n; ++i) engine.addComponent<ScaleWorker>(engine.createObject("Worker"));
  engine.step();
  for (auto _ : state) engine.step();
  perItem(state);
}

// One tween step of N running move tweens on roots.
void BM_TweenStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  for (int i = 0; i < n; ++i) {
    GameObject& o = engine.createObject("Mover");
    engine.tweens().start(o, linearTween(TweenKind::MoveTo, {float(i % 37), 1, 0}, AxisAll, 100000));
  }
  engine.tweens().update(1.0f / 60);
  for (auto _ : state) engine.tweens().update(1.0f / 60);
  perItem(state);
}

// N roots moved under one parent, in the order they were made.
void BM_ReparentRoots(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    GameObject& parent = engine->createObject("Parent");
    std::vector<GameObject*> roots;
    for (int i = 0; i < n; ++i) roots.push_back(&engine->createObject("Root"));
    state.ResumeTiming();
    for (GameObject* o : roots) o->setParent(&parent);
    state.PauseTiming();
    if (parent.childCount() != n || engine->roots().size() != 1) state.SkipWithError("not moved");
    engine.reset();
    state.ResumeTiming();
  }
  perItem(state);
}

// N children moved from one parent to another, the last child first.
void BM_ReparentChildrenLastFirst(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    GameObject& from = engine->createObject("From");
    GameObject& to = engine->createObject("To");
    std::vector<GameObject*> kids;
    for (int i = 0; i < n; ++i) kids.push_back(&engine->createObject("Child", &from));
    state.ResumeTiming();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) (*it)->setParent(&to);
    state.PauseTiming();
    if (from.childCount() != 0 || to.childCount() != n) state.SkipWithError("not moved");
    engine.reset();
    state.ResumeTiming();
  }
  perItem(state);
}

// Destroying one object with N children (each with a collider), then the step that frees them.
void BM_DestroyParent(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    GameObject& parent = engine->createObject("Parent");
    for (int i = 0; i < n; ++i) engine->addComponent<BoxCollider>(engine->createObject("Child", &parent));
    state.ResumeTiming();
    engine->destroy(parent);
    engine->step();
    state.PauseTiming();
    if (!engine->roots().empty()) state.SkipWithError("objects left");
    engine.reset();
    state.ResumeTiming();
  }
  perItem(state);
}

// Destroying each of one parent's N children in turn, then the step that frees them.
void BM_DestroyChildren(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    GameObject& parent = engine->createObject("Parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < n; ++i) {
      kids.push_back(&engine->createObject("Child", &parent));
      engine->addComponent<BoxCollider>(*kids.back());
    }
    state.ResumeTiming();
    for (GameObject* o : kids) engine->destroy(*o);
    engine->step();
    state.PauseTiming();
    if (parent.childCount() != 0) state.SkipWithError("children left");
    engine.reset();
    state.ResumeTiming();
  }
  perItem(state);
}

// Which of two siblings comes first in the walk, among N siblings (the ties of a pick, the
// main camera among several): the last two children asked about.
void BM_SiblingOrder(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  GameObject& parent = engine.createObject("Parent");
  for (int i = 0; i < n; ++i) engine.createObject("Child", &parent);
  const GameObject& a = parent.child(n - 2);
  const GameObject& b = parent.child(n - 1);
  for (auto _ : state) benchmark::DoNotOptimize(engine.walksBefore(a, b));
  if (!engine.walksBefore(a, b) || engine.walksBefore(b, a)) state.SkipWithError("wrong order");
  perItem(state);
}

// Finding the last-made object by name: a walk by nature (names are not indexed).
void BM_FindLast(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  for (int i = 0; i < n; ++i) engine.createObject(i + 1 == n ? "Last" : "Other");
  for (auto _ : state) benchmark::DoNotOptimize(engine.find("Last"));
  perItem(state);
}

#define SW_SCALES(bm) BENCHMARK(bm)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)

SW_SCALES(BM_CreateRoots);
SW_SCALES(BM_DestroyRoots);
SW_SCALES(BM_DelayedCallsDue);
SW_SCALES(BM_CancelInvokes);
SW_SCALES(BM_Pick);
SW_SCALES(BM_MainCamera);
SW_SCALES(BM_Step);
SW_SCALES(BM_TweenStep);
SW_SCALES(BM_ReparentRoots);
SW_SCALES(BM_ReparentChildrenLastFirst);
SW_SCALES(BM_DestroyParent);
SW_SCALES(BM_DestroyChildren);
SW_SCALES(BM_SiblingOrder);
SW_SCALES(BM_FindLast);

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
