// Tween update cost, ours against tweeny on the same work in the same binary: 10,000 and
// 65,536 and 262,144 running move tweens (x, y and z) on root objects, advanced by one 1/60 s
// step, beside a plain loop doing the same arithmetic into the same objects.
// Targets: ours at most 1.0x tweeny's time per tween at 10k; at most 2.5 ns per tween at 64k
// and 4 ns at 256k (where tweens and objects leave the cache); no heap allocation per step.
// "per_tween" is the time per tween per step; "allocs/step" counts operator new calls.
// Run with --benchmark_repetitions and compare the cases of one run only (the machine is
// shared): the ratio is ours / tweeny at the same count and ease.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdlib>
#include <new>
#include <tuple>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

#include "AllocationCounter.h"

namespace {

// Long enough that no tween ends however many steps the benchmark takes.
constexpr float kSeconds = 100000;
constexpr uint32_t kMillis = 100000000;

sw::Vec3 startOf(int i) { return {float(i % 100) * 0.1f, float(i / 100) * 0.1f, 0}; }
sw::Vec3 targetOf(int i) { return {-float(i % 37), float(i % 53), 1}; }

void report(benchmark::State& state, long long allocations) {
  state.counters["per_tween"] = benchmark::Counter(double(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs/step"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

void BM_TweenManager(benchmark::State& state, sw::Ease ease) {
  const int n = static_cast<int>(state.range(0));
  sw::Engine engine;
  for (int i = 0; i < n; ++i) {
    sw::GameObject& o = engine.createObject("Mover");
    o.setPosition(startOf(i));
    sw::TweenRequest r;
    r.kind = sw::TweenKind::MoveTo;
    r.value = targetOf(i);
    r.duration = kSeconds;
    r.ease = ease;
    engine.tweens().start(o, r);
  }
  const float dt = static_cast<float>(sw::Engine::kStep);
  engine.tweens().update(dt);  // every tween has begun: start values captured
  const long long before = gAllocations;
  for (auto _ : state) engine.tweens().update(dt);
  report(state, gAllocations - before);
  if (engine.tweens().size() != static_cast<size_t>(n)) state.SkipWithError("tweens ended early");
}

// tweeny computes the values; writing them somewhere is the least any game would do.
template <class Easing>
void BM_Tweeny(benchmark::State& state, Easing easing) {
  const int n = static_cast<int>(state.range(0));
  std::vector<tweeny::tween<float, float, float>> tweens;
  tweens.reserve(n);
  for (int i = 0; i < n; ++i) {
    const sw::Vec3 a = startOf(i), b = targetOf(i);
    tweens.push_back(tweeny::from(a.x, a.y, a.z).to(b.x, b.y, b.z).during(kMillis).via(easing, easing, easing));
  }
  std::vector<sw::Vec3> out(n);
  const long long before = gAllocations;
  for (auto _ : state) {
    for (size_t i = 0; i < tweens.size(); ++i) {
      const auto& v = tweens[i].step(16);
      out[i] = {std::get<0>(v), std::get<1>(v), std::get<2>(v)};
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  report(state, gAllocations - before);
}

// The like-for-like form: tweeny's values written into scene objects, as our manager does.
template <class Easing>
void BM_TweenyIntoObjects(benchmark::State& state, Easing easing) {
  const int n = static_cast<int>(state.range(0));
  sw::Engine engine;
  std::vector<tweeny::tween<float, float, float>> tweens;
  std::vector<sw::GameObject*> objects;
  tweens.reserve(n);
  for (int i = 0; i < n; ++i) {
    const sw::Vec3 a = startOf(i), b = targetOf(i);
    sw::GameObject& o = engine.createObject("Mover");
    o.setPosition(a);
    objects.push_back(&o);
    tweens.push_back(tweeny::from(a.x, a.y, a.z).to(b.x, b.y, b.z).during(kMillis).via(easing, easing, easing));
  }
  const long long before = gAllocations;
  for (auto _ : state) {
    for (size_t i = 0; i < tweens.size(); ++i) {
      const auto& v = tweens[i].step(16);
      objects[i]->setPosition({std::get<0>(v), std::get<1>(v), std::get<2>(v)});
    }
    benchmark::ClobberMemory();
  }
  report(state, gAllocations - before);
}

// The floor: a loop over plain arrays doing a linear tween's arithmetic (time, progress, the
// blend of start and end) and writing the same scene objects through the same call.
void BM_PlainLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  sw::Engine engine;
  std::vector<sw::GameObject*> objects;
  std::vector<sw::Vec3> from, to;
  std::vector<double> elapsed(n, 0);
  for (int i = 0; i < n; ++i) {
    sw::GameObject& o = engine.createObject("Mover");
    o.setPosition(startOf(i));
    objects.push_back(&o);
    from.push_back(startOf(i));
    to.push_back(targetOf(i));
  }
  const float dt = static_cast<float>(sw::Engine::kStep);
  const long long before = gAllocations;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      elapsed[i] += dt;
      const float p = static_cast<float>(elapsed[i] / kSeconds);
      objects[i]->setPosition(from[i] + (to[i] - from[i]) * p);
    }
    benchmark::ClobberMemory();
  }
  report(state, gAllocations - before);
}
BENCHMARK(BM_PlainLoop)->Arg(10000)->Arg(65536)->Arg(262144);

// Each count's cases sit next to each other, so a run compares them under the same load.
#define SW_TWEEN_CASES(ease, ours, theirs)                                  \
  BENCHMARK_CAPTURE(BM_TweenManager, ease, ours)->Arg(10000)->Arg(65536)->Arg(262144);   \
  BENCHMARK_CAPTURE(BM_Tweeny, ease, theirs)->Arg(10000)->Arg(65536)->Arg(262144);       \
  BENCHMARK_CAPTURE(BM_TweenyIntoObjects, ease, theirs)->Arg(10000)->Arg(65536)->Arg(262144)

SW_TWEEN_CASES(linear, sw::Ease::Linear, tweeny::easing::linear);
SW_TWEEN_CASES(easeOutExpo, sw::Ease::EaseOutExpo, tweeny::easing::exponentialOut);

}  // namespace

BENCHMARK_MAIN();
