#pragma once
// The stored settings as the session code uses them: the eight keys the game keeps between
// runs, read from the store every time (never cached) and written at once.
//
//   key              type     absent
//   "LevelAchieved"  integer  0 (the rank component stores 1 on its first start)
//   "TargetLevel"    integer  0
//   "GameComplete"   integer  0
//   "Saved_Name"     text     ""
//   "Saved_Avatar"   integer  0
//   "Mouth"          integer  0 (1: surgery 1 unlocked)
//   "Foot"           integer  0 (1: surgery 4 unlocked)
//   "Leg"            integer  0 (1: surgery 5 unlocked)
//
// Without a store (a bare engine) reads answer the defaults and writes log one line and are
// dropped. A store that fails throws StoreError, which ends the calling step: a write that
// did not happen is never reported as done.
#include <string>
#include <string_view>

namespace sw {

class Engine;

namespace prefs {

inline constexpr std::string_view kLevelAchieved = "LevelAchieved";
inline constexpr std::string_view kTargetLevel = "TargetLevel";
inline constexpr std::string_view kGameComplete = "GameComplete";
inline constexpr std::string_view kSavedName = "Saved_Name";
inline constexpr std::string_view kSavedAvatar = "Saved_Avatar";
inline constexpr std::string_view kMouth = "Mouth";
inline constexpr std::string_view kFoot = "Foot";
inline constexpr std::string_view kLeg = "Leg";

/// The integer under `key`, 0 when never written. A stored "LevelAchieved" outside 1 to 32
/// is clamped, and a stored "TargetLevel" that is no level of the rank table is recomputed
/// from the level; either is logged once and written back.
int getInt(Engine& engine, std::string_view key);
/// The text under `key`, empty when never written.
std::string getString(Engine& engine, std::string_view key);
/// Stores an integer; committed when this returns.
void setInt(Engine& engine, std::string_view key, int value);
/// Stores a text; committed when this returns.
void setString(Engine& engine, std::string_view key, std::string_view value);

}  // namespace prefs
}  // namespace sw
