// The drag event of a held tool: follow the finger, test the box against the hit zone, latch
// on a hit. It runs once per frame while a tool is held, so it must not allocate.
// Targets: 0 allocations and under 200 ns per drag event.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "tools/DragAndColide.h"

#include "AllocationCounter.h"

namespace {

using namespace sw;

constexpr int kEvents = 10000;

// A treatment scene's worth of objects: camera, background, patient parts, a hit zone, the
// tool, and thirty more objects with pictures and colliders, so that a scene walk (which the
// drag event must not do) would show.
struct DragScene {
  Engine engine;
  GameObject* tool = nullptr;
  DragAndColide* drag = nullptr;
  std::vector<Vec2> path;  // screen points that sweep towards the zone without reaching it

  DragScene() {
    GameObject& cam = engine.createObject("Main Camera");
    cam.setLocalPosition({0, 0, -10});
    engine.addComponent<Camera>(cam).orthographicSize = 4.5f;
    for (int i = 0; i < 30; ++i) {
      GameObject& o = engine.createObject("Prop");
      o.setLocalPosition({-7.0f + 0.5f * static_cast<float>(i), 3.5f, 1});
      engine.addComponent<SpriteRenderer>(o).sprite = "star";
      engine.addComponent<BoxCollider>(o);
    }
    GameObject& zone = engine.createObject("Pointer");
    zone.setLocalPosition({3, 0, 0});
    engine.addComponent<BoxCollider>(zone);
    GameObject& controller = engine.createObject("MainScript");
    tool = &engine.createObject("Syringe");
    tool->setLocalPosition({-4, -1, 0});
    engine.addComponent<SpriteRenderer>(*tool).sprite = "star";
    engine.addComponent<BoxCollider>(*tool);
    auto& d = static_cast<DragAndColide&>(
        engine.addComponent(*tool, *Registry::instance().find("DragAndColide"), false));
    d.XPos_moveOnActive = -4;
    d.collisionObject = zone.ref();
    d.targetObject = controller.ref();
    d.targetFunction = "Treat";
    engine.awakenComponent(d);
    drag = &d;
    engine.step();  // started
    for (int i = 0; i < 70; ++i) engine.step();  // entry slide over
    // Picked up at its centre, as the pointer input would deliver it.
    engine.input().pointerMove({400, 350});
    drag->onPointerDown();
    for (int i = 0; i < 64; ++i) {
      const float f = static_cast<float>(i < 32 ? i : 63 - i) / 32.0f;  // -4 .. 1.5, back
      path.push_back({400 + f * 550, 350 + f * 100});
    }
  }
};

// Follow and overlap test, the zone armed but not reached.
void BM_DragEvent(benchmark::State& state) {
  DragScene s;
  PointerInput& in = s.engine.input();
  size_t i = 0;
  const long before = gAllocations.load();
  for (auto _ : state) {
    in.pointerMove(s.path[i++ & 63]);
    s.drag->onPointerDrag();
    benchmark::DoNotOptimize(s.tool->localPosition());
  }
  const long allocations = gAllocations.load() - before;
  state.counters["allocs_per_event"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (s.drag->isDragging) state.SkipWithError("the sweep hit the zone");
}
BENCHMARK(BM_DragEvent)->Iterations(kEvents);

// A latched tool: the drag event returns at once.
void BM_DragEventLatched(benchmark::State& state) {
  DragScene s;
  s.drag->isDragging = true;
  PointerInput& in = s.engine.input();
  size_t i = 0;
  const long before = gAllocations.load();
  for (auto _ : state) {
    in.pointerMove(s.path[i++ & 63]);
    s.drag->onPointerDrag();
  }
  state.counters["allocs_per_event"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DragEventLatched)->Iterations(kEvents);

// The same drag events delivered by the engine's pointer input inside full steps (updates,
// tweens and all), for comparison: what the platform adds around the tool's own work.
void BM_DragEventThroughTheStep(benchmark::State& state) {
  DragScene s;
  PointerInput& in = s.engine.input();
  in.pointerDown(in.screenPosition());
  s.engine.step();  // the pick-up through the input
  size_t i = 0;
  const long before = gAllocations.load();
  for (auto _ : state) {
    in.pointerMove(s.path[i++ & 63]);
    s.engine.step();
  }
  state.counters["allocs_per_event"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
  if (s.drag->isDragging) state.SkipWithError("the sweep hit the zone");
}
BENCHMARK(BM_DragEventThroughTheStep)->Iterations(kEvents);

}  // namespace

BENCHMARK_MAIN();
