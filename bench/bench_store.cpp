// Stored settings: one committed write and one read, against a file in the temporary folder.
// Targets: a write under 2 ms, a read under 50 us (both happen on the main thread, inside a
// frame, when a treatment ends or a scene starts).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "../tests/support/UniqueDir.h"
#include "platform/services/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

class TempStore {
 public:
  TempStore() {
    store_.open(dir_ / "settings.db", {});
    // A store as the game fills it: eight keys.
    for (const char* key :
         {"LevelAchieved", "TargetLevel", "GameComplete", "Saved_Avatar", "Mouth", "Foot", "Leg"}) {
      store_.setInt(key, 1);
    }
    store_.setString("Saved_Name", "Sam");
  }
  ~TempStore() { store_.close(); }
  sw::SettingsStore& store() { return store_; }

 private:
  sw::testing::UniqueDir dir_{fs::temp_directory_path(), "sw-bench-store"};
  sw::SettingsStore store_;
};

void BM_StoreWriteInt(benchmark::State& state) {
  TempStore temp;
  int level = 0;
  for (auto _ : state) temp.store().setInt("LevelAchieved", ++level % 32);
}
BENCHMARK(BM_StoreWriteInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreWriteString(benchmark::State& state) {
  TempStore temp;
  int n = 0;
  for (auto _ : state) temp.store().setString("Saved_Name", "Player " + std::to_string(++n));
}
BENCHMARK(BM_StoreWriteString)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreReadInt(benchmark::State& state) {
  TempStore temp;
  for (auto _ : state) benchmark::DoNotOptimize(temp.store().getInt("LevelAchieved"));
}
BENCHMARK(BM_StoreReadInt)->Unit(benchmark::kMicrosecond);

void BM_StoreReadString(benchmark::State& state) {
  TempStore temp;
  for (auto _ : state) benchmark::DoNotOptimize(temp.store().getString("Saved_Name"));
}
BENCHMARK(BM_StoreReadString)->Unit(benchmark::kMicrosecond);

void BM_StoreOpen(benchmark::State& state) {
  TempStore temp;
  const fs::path file = temp.store().file();
  for (auto _ : state) sw::SettingsStore reopened(file, {});
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
