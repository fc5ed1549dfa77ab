#pragma once
// The game's settings file (config/settings.json, or the file given with --config): every
// ad unit id, test device id, store link template, more-games link, social link,
// cross-promotion document address, the game's package id and the remote settings file.
// None of them is built into the code; an empty value means "not set".
//
// JSON with // and /* */ comments. Values are found by a dotted path of object keys:
//   config.getString("links.moreGames.ZIRKA")
// A getter answers its fallback when the path is absent or holds another type; the latter
// is logged once per path, since it is a mistake in the file. A key the game never reads (a
// typo such as "custmMoreGames") is logged when the file is loaded, with the nearest known
// key; the list of known keys is kKnownKeys in GameConfig.cpp.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/ServiceLog.h"

namespace sw {

/// The store link for `packageId`: every "{package}" in `linkTemplate` replaced by it.
/// Empty when the package id is not a valid one (isValidPackageId), the template is empty or
/// the template has no "{package}" (it would send every game to the same page).
std::string buildStoreLink(std::string_view linkTemplate, std::string_view packageId);

class GameConfig {
 public:
  /// Reads the settings from `file`, replacing earlier ones. On failure answers false, leaves
  /// no settings (every getter answers its fallback) and error() says what is wrong and
  /// where ("<file>:<line>:<column>: ..."). `log` receives the type-mismatch lines of later reads.
  bool load(const std::filesystem::path& file, LogFn log = {});
  /// Same as load() for text in memory; `origin` stands for the file name in messages and
  /// relative paths are taken from the current folder.
  bool loadText(std::string_view text, std::string_view origin, LogFn log = {});
  /// Why the last load failed; empty after a successful one.
  const std::string& error() const { return error_; }

  /// The text at `path`, or `fallback`.
  std::string getString(std::string_view path, std::string fallback = {}) const;
  /// The integer at `path` (a JSON integer that fits in int), or `fallback`.
  int getInt(std::string_view path, int fallback = 0) const;
  /// The number at `path` (integer or not), or `fallback`.
  double getDouble(std::string_view path, double fallback = 0.0) const;
  /// The true/false at `path`, or `fallback`.
  bool getBool(std::string_view path, bool fallback = false) const;
  /// The array of texts at `path`, or `fallback` (also when any element is not a text).
  std::vector<std::string> getStringList(std::string_view path,
                                         std::vector<std::string> fallback = {}) const;
  /// The text at `path` as a file path: a relative one is taken from the settings file's
  /// folder. Empty when absent or empty.
  std::filesystem::path getPath(std::string_view path) const;
  /// True when `path` exists (with any value, even an empty one).
  bool has(std::string_view path) const { return find(path) != nullptr; }

  /// The whole document (an empty object before a successful load).
  const nlohmann::json& raw() const { return root_; }
  /// The value at `path`, or nullptr when absent; "" is the whole document.
  const nlohmann::json* find(std::string_view path) const;

 private:
  void mismatch(std::string_view path, const nlohmann::json& value, const char* expected) const;

  nlohmann::json root_ = nlohmann::json::object();
  std::filesystem::path folder_;
  std::string error_;
  LogFn log_;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace sw
