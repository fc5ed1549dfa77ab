#pragma once
// The parents' choices, kept in the stored settings beside the game's progress, and the
// rules object that carries them out in every scene.
//
//   key             type     absent   meaning
//   "MusicVolume"   integer  10       0 to 10: the music's loudness in tenths
//   "SoundVolume"   integer  10       0 to 10: every other sound's
//   "EasyTouch"     integer  0        1: a tap on a tool then a tap on its target moves it
//   "PlayLimit"     integer  0        minutes of play a day: 0 (off), 15, 30 or 60
//   "PlayDay"       integer  0        the day (yyyymmdd, local) PlaySeconds counts
//   "PlaySeconds"   integer  0        seconds played on PlayDay
//
// "Start again" removes the game's progress keys (Prefs.h) and keeps these.
#include <array>
#include <ctime>
#include <functional>
#include <string_view>

namespace sw {

class Engine;
class GameObject;

namespace parents {

inline constexpr std::string_view kMusicVolume = "MusicVolume";
inline constexpr std::string_view kSoundVolume = "SoundVolume";
inline constexpr std::string_view kEasyTouch = "EasyTouch";
inline constexpr std::string_view kPlayLimit = "PlayLimit";
inline constexpr std::string_view kPlayDay = "PlayDay";
inline constexpr std::string_view kPlaySeconds = "PlaySeconds";
inline constexpr int kVolumeSteps = 10;
inline constexpr std::array<int, 4> kPlayLimits{0, 15, 30, 60};
/// The persistent object holding VolumeControl, PlayTimeLimit and EasyTouch.
inline constexpr const char* kRulesObject = "ParentsRules";

/// The wall clock the day of the play-time limit comes from; tests put a fixed one in.
struct WallClock {
  std::function<std::time_t()> now = [] { return std::time(nullptr); };
};
/// This engine's clock.
WallClock& clock(Engine& engine);
/// The local calendar day of `t` as yyyymmdd.
int dayOf(std::time_t t);

/// 0 to kVolumeSteps (absent: kVolumeSteps).
int volume(Engine& engine, std::string_view key);
void setVolume(Engine& engine, std::string_view key, int steps);
bool easyTouch(Engine& engine);
void setEasyTouch(Engine& engine, bool on);
/// Minutes a day, one of kPlayLimits (a stored value that is not one of them reads as off).
int playLimit(Engine& engine);
/// Stores `minutes` when it is one of kPlayLimits; false (nothing stored) otherwise.
bool setPlayLimit(Engine& engine, int minutes);
/// Removes every progress key of the game; the parents' choices stay.
void resetProgress(Engine& engine);

/// The rules object of this run, made (and kept across scenes) on the first call. Its
/// components read the choices when it is made and again on refreshRules().
GameObject& ensureRules(Engine& engine);
/// Makes the rules read the stored choices again (after the corner changed one).
void refreshRules(Engine& engine);

}  // namespace parents
}  // namespace sw
