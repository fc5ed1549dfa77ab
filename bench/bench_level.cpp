// The level award's work at the end of a treatment: one committed write of the level, the
// two reads the award makes, and LevelFunction on the real "KiteMenu" (which reads and writes
// the store itself). Target: under 5 ms on the main thread, inside one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "../tests/support/UniqueDir.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/SettingsStore.h"
#include "session/AvatarandLevelScript.h"

namespace {

namespace fs = std::filesystem;

class AwardRig {
 public:
  AwardRig() {
    store_.open(dir_ / "settings.db", {});
    engine_.services().store = &store_;
    engine_.services().analytics = &analytics_;
    if (!engine_.scenes().setAssetRoot(fs::path(SW_SOURCE_DIR) / "assets")) throw std::runtime_error("no assets");
    const sw::ObjectRef kite = engine_.scenes().instantiate("KiteMenu");
    if (!kite) throw std::runtime_error("no KiteMenu prefab");
    ranks_ = kite->getComponent<sw::AvatarandLevelScript>();
    engine_.step();  // the start step: level 1, target 2
  }
  ~AwardRig() { store_.close(); }

  /// One award at `level` (as the treatment controllers do it).
  void award(int level) {
    store_.setInt("LevelAchieved", level);
    benchmark::DoNotOptimize(store_.getInt("LevelAchieved"));
    benchmark::DoNotOptimize(store_.getInt("TargetLevel"));
    ranks_->LevelFunction();
    // The level-up pop-up's 3 s close would pile up without frames running.
    engine_.cancelInvoke(*ranks_);
  }
  sw::SettingsStore& store() { return store_; }

 private:
  sw::testing::UniqueDir dir_{fs::temp_directory_path(), "sw-bench-level"};
  sw::SettingsStore store_;
  sw::AnalyticsLog analytics_{"bench"};
  sw::Engine engine_;
  sw::AvatarandLevelScript* ranks_ = nullptr;
};

// Levels 2 to 32 in turn, so that nine in every 31 awards announce a rank.
void BM_LevelAwardCycle(benchmark::State& state) {
  AwardRig rig;
  int level = 1;
  for (auto _ : state) {
    level = level >= 32 ? 2 : level + 1;
    rig.award(level);
  }
}
BENCHMARK(BM_LevelAwardCycle)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The costliest award: a rank is reached (level equals target), with the pop-up opening.
void BM_LevelAwardRankUp(benchmark::State& state) {
  AwardRig rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.store().setInt("TargetLevel", 12);
    rig.store().setInt("GameComplete", 0);
    state.ResumeTiming();
    rig.award(12);
  }
}
BENCHMARK(BM_LevelAwardRankUp)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
