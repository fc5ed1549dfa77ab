#include "session/Prefs.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/services/SettingsStore.h"
#include "session/AvatarandLevelScript.h"

namespace sw::prefs {

namespace {

using Ranks = AvatarandLevelScript;

// The line names the key but leaves out the value that was lost.
void dropped(Engine& engine, std::string_view key) {
  engine.log("prefs: no settings store, \"" + std::string(key) + "\" not saved");
}

bool isRankTarget(int v) {
  return std::any_of(Ranks::kRanks.begin(), Ranks::kRanks.end(), [v](const auto& r) { return r.reachedAt == v; });
}

// The target the rank rules store for a sound level: the next rank of its band.
int targetForLevel(int level) {
  if (level <= 1) return 2;
  if (level >= Ranks::kTopLevel) return Ranks::kTopLevel;
  for (const auto& r : Ranks::kRanks)
    if (level >= r.reachedAt && level <= r.bandEnd) return r.nextTarget;
  return 2;
}

void repair(Engine& engine, SettingsStore& store, std::string_view key, int was, int now, const char* why) {
  engine.log("prefs: stored " + std::string(key) + " " + std::to_string(was) + " " + why + "; repaired to " +
             std::to_string(now));
  store.setInt(key, now);
}

// The level and the target are carried forward by arithmetic and table lookups: a value
// outside their range (a hand-edited or old file) is put right when read, and saved so.
int checkedProgress(Engine& engine, SettingsStore& store, std::string_view key, int value) {
  if (key == kLevelAchieved) {
    if ((value >= 1 && value <= Ranks::kTopLevel) || !store.hasKey(key)) return value;
    const int level = std::clamp(value, 1, Ranks::kTopLevel);
    repair(engine, store, key, value, level, "is outside 1 to 32");
    return level;
  }
  if (key == kTargetLevel) {
    if (isRankTarget(value) || !store.hasKey(key)) return value;
    const int target = targetForLevel(getInt(engine, kLevelAchieved));
    repair(engine, store, key, value, target, "is not a level of the rank table");
    return target;
  }
  return value;
}

}  // namespace

int getInt(Engine& engine, std::string_view key) {
  SettingsStore* store = engine.services().store;
  if (!store) return 0;
  return checkedProgress(engine, *store, key, store->getInt(key, 0));
}

std::string getString(Engine& engine, std::string_view key) {
  SettingsStore* store = engine.services().store;
  // The empty braces make the default an empty text.
  return store ? store->getString(key, {}) : std::string();
}

void setInt(Engine& engine, std::string_view key, int value) {
  if (SettingsStore* store = engine.services().store) {
    store->setInt(key, value);
  } else {
    dropped(engine, key);
  }
}

void setString(Engine& engine, std::string_view key, std::string_view value) {
  if (SettingsStore* store = engine.services().store) {
    store->setString(key, value);
  } else {
    dropped(engine, key);
  }
}

}  // namespace sw::prefs
