#pragma once
// Remote settings: the keys that steer advertising ("Ad_Scene_Interstitial",
// "IsAdLoadingActive", "ShowRateUsAfterTimes", "EnableCustomCp", ...), read from one JSON
// object of key/value pairs:
//   {"Ad_Scene_Interstitial": 2, "EnableCustomCp": true, "ShowRateUsAfterTimes": 4}
// Every read names the caller's default, which is the answer whenever the key has no usable
// value, so a missing or broken file simply leaves the game on its defaults.
//
// Types, strictly:
//   getInt     a JSON integer that fits in int (2.5, "2" and true are not integers)
//   getBool    true / false, or the integers 0 and 1
//   getFloat   any JSON number
//   getString  a JSON string
// null, or any other type, answers the default.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/services/ServiceLog.h"

namespace sw {

class RemoteSettings {
 public:
  /// Replaces every value with those of the JSON object in `file`. A missing, unreadable or
  /// malformed file (not JSON, or JSON that is not an object) logs one line through `log`,
  /// leaves no values at all (every read answers its default) and returns false.
  bool loadFile(const std::filesystem::path& file, const LogFn& log);
  /// Same as loadFile() for text already in memory (a downloaded document); `origin` names it
  /// in the log line.
  bool loadText(std::string_view text, std::string_view origin, const LogFn& log);

  /// The integer under `key`, or `fallback` (see the type rules above).
  int getInt(std::string_view key, int fallback) const;
  /// The flag under `key`: true/false or 0/1; anything else answers `fallback`.
  bool getBool(std::string_view key, bool fallback) const;
  /// The number under `key` (integer or not), or `fallback`.
  float getFloat(std::string_view key, float fallback) const;
  /// The text under `key`, or `fallback`.
  std::string getString(std::string_view key, std::string fallback) const;

  /// Sets one value as if the file had held it (the test script's `remote KEY VALUE`);
  /// a null value removes the key.
  void set(std::string_view key, nlohmann::json value);
  /// Removes every value.
  void clear() { values_ = nlohmann::json::object(); }
  /// True when `key` has a value of any type.
  bool has(std::string_view key) const;
  /// Every key and value, as an object.
  const nlohmann::json& values() const { return values_; }

 private:
  const nlohmann::json* find(std::string_view key) const;

  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace sw
