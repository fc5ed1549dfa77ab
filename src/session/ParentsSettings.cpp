/*
 * Reads and writes the parents' choices in the settings store and keeps the one object whose
 * components act on them. Reads turn odd stored values into usable ones by clamping or by falling
 * back to off. A setter changes the store alone: PlayTimeLimit, for one, works on its own copy of
 * the limit until refreshRules() is called.
 */
#include "session/ParentsSettings.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/services/SettingsStore.h"
#include "scenes/EasyTouch.h"
#include "session/PlayTimeLimit.h"
#include "session/Prefs.h"
#include "session/VolumeControl.h"

namespace sw::parents {

WallClock& clock(Engine& engine) { return engine.services().state.get<WallClock>(); }

int dayOf(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. The fifth of March adds
  // 3 * 100 + 5 = 305 to the year's part, so different days give different numbers.
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int volume(Engine& engine, std::string_view key) {
  const SettingsStore* store = engine.services().store;
  // Absence is tested apart from the value, because a stored 0 means silence while a missing key
  // means full volume.
  if (!store || !store->hasKey(key)) return kVolumeSteps;
  return std::clamp(store->getInt(key, kVolumeSteps), 0, kVolumeSteps);
}

void setVolume(Engine& engine, std::string_view key, int steps) {
  prefs::setInt(engine, key, std::clamp(steps, 0, kVolumeSteps));
}

bool easyTouch(Engine& engine) { return prefs::getInt(engine, kEasyTouch) == 1; }

void setEasyTouch(Engine& engine, bool on) { prefs::setInt(engine, kEasyTouch, on ? 1 : 0); }

int playLimit(Engine& engine) {
  const int stored = prefs::getInt(engine, kPlayLimit);
  return std::find(kPlayLimits.begin(), kPlayLimits.end(), stored) != kPlayLimits.end() ? stored : 0;
}

bool setPlayLimit(Engine& engine, int minutes) {
  // A value such as 20 is refused here, so the store keeps its earlier limit.
  if (std::find(kPlayLimits.begin(), kPlayLimits.end(), minutes) == kPlayLimits.end()) return false;
  prefs::setInt(engine, kPlayLimit, minutes);
  return true;
}

void resetProgress(Engine& engine) {
  SettingsStore* store = engine.services().store;
  if (!store) {
    engine.log("parents: no stored settings, nothing to reset");
    return;
  }
  // Keys are deleted one by one, since the same store holds the parents' choices; a new progress
  // key must be added here to be reset.
  for (std::string_view key : {prefs::kLevelAchieved, prefs::kTargetLevel, prefs::kGameComplete, prefs::kSavedName,
                               prefs::kSavedAvatar, prefs::kMouth, prefs::kFoot, prefs::kLeg})
    store->deleteKey(key);
}

GameObject& ensureRules(Engine& engine) {
  // The search comes first so that repeated calls share one object, which outlives scene loads. A
  // second one would count play time twice.
  if (GameObject* found = engine.findByPath(kRulesObject)) return *found;
  GameObject& o = engine.createObject(kRulesObject);
  o.markSurvivesSceneLoad();
  engine.addComponent<VolumeControl>(o);
  engine.addComponent<PlayTimeLimit>(o);
  engine.addComponent<EasyTouch>(o);
  return o;
}

void refreshRules(Engine& engine) {
  GameObject& o = ensureRules(engine);
  if (auto* v = o.getComponent<VolumeControl>()) v->refresh();
  if (auto* p = o.getComponent<PlayTimeLimit>()) p->refresh();
  if (auto* t = o.getComponent<EasyTouch>()) t->refresh();
}

}  // namespace sw::parents
