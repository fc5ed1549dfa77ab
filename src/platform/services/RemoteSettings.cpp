/*
 * Keeps one JSON object in memory and answers typed reads from it. loadFile() only fetches the
 * bytes; loadText() makes every check of the content. Both empty the object first and fill it only
 * after a complete parse, so a failed load leaves no part of a document behind. The typed getters
 * look a key up through find() and test the stored type before converting, so a mismatch ends in
 * the fallback and not in an exception.
 */
#include "platform/services/RemoteSettings.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace sw {
namespace {

void logLine(const LogFn& log, const std::string& line) {
  if (log) log("RemoteSettings: " + line);
}

}  // namespace

bool RemoteSettings::loadFile(const std::filesystem::path& file, const LogFn& log) {
  clear();
  std::error_code ec;
  // With an error code passed, a path that cannot be examined counts as not found instead of
  // throwing.
  if (!std::filesystem::exists(file, ec)) {
    logLine(log, file.string() + " not found; using defaults");
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    logLine(log, "cannot read " + file.string() + "; using defaults");
    return false;
  }
  return loadText(text, file.string(), log);
}

bool RemoteSettings::loadText(std::string_view text, std::string_view origin, const LogFn& log) {
  clear();
  // The parser takes a NUL byte for the end of the text and would ignore what follows.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    // The position is counted from one: a NUL as the very first character is reported as byte 1.
    logLine(log, std::string(origin) + " is not valid JSON (a NUL byte at byte " + std::to_string(nul + 1) +
                     "); using defaults");
    return false;
  }
  try {
    nlohmann::json parsed = nlohmann::json::parse(text);
    if (!parsed.is_object()) {
      logLine(log, std::string(origin) + " holds a JSON " + parsed.type_name() +
                       ", not an object of settings; using defaults");
      return false;
    }
    values_ = std::move(parsed);
    return true;
  } catch (const nlohmann::json::exception& e) {
    // Empty text ends here too, since the parser throws on it.
    logLine(log, std::string(origin) + " is not valid JSON (" + e.what() + "); using defaults");
    return false;
  }
}

// The pointer leads into values_, so it must not be kept across a load, set() or clear().
const nlohmann::json* RemoteSettings::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

bool RemoteSettings::has(std::string_view key) const {
  const auto* value = find(key);
  // A loaded document may hold an explicit null; it counts as absent here, though values() still
  // shows it.
  return value && !value->is_null();
}

int RemoteSettings::getInt(std::string_view key, int fallback) const {
  const auto* value = find(key);
  if (!value) return fallback;
  // Tested first because is_number_integer() is also true for unsigned values, and a huge one read
  // as int64 would turn negative. Out of range is not clamped: 3000000000 is above INT_MAX
  // (2147483647) and gives the fallback.
  if (value->is_number_unsigned()) {
    const auto n = value->get<std::uint64_t>();
    return n <= static_cast<std::uint64_t>(INT_MAX) ? static_cast<int>(n) : fallback;
  }
  if (value->is_number_integer()) {
    const auto n = value->get<std::int64_t>();
    return n >= INT_MIN && n <= INT_MAX ? static_cast<int>(n) : fallback;
  }
  return fallback;
}

bool RemoteSettings::getBool(std::string_view key, bool fallback) const {
  const auto* value = find(key);
  if (!value) return fallback;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number_integer()) {
    const auto n = value->get<std::int64_t>();
    if (n == 0 || n == 1) return n == 1;
  }
  return fallback;
}

float RemoteSettings::getFloat(std::string_view key, float fallback) const {
  const auto* value = find(key);
  if (!value || !value->is_number()) return fallback;
  // Read as double so that the range can be tested before narrowing: 1e39 is finite here but above
  // FLT_MAX (about 3.4e38), so it gives the fallback.
  const double n = value->get<double>();
  // A number past float's range is no more usable than a text.
  return std::isfinite(n) && std::fabs(n) <= FLT_MAX ? static_cast<float>(n) : fallback;
}

std::string RemoteSettings::getString(std::string_view key, std::string fallback) const {
  const auto* value = find(key);
  // A stored empty string is a value and is returned as such.
  return value && value->is_string() ? value->get<std::string>() : fallback;
}

void RemoteSettings::set(std::string_view key, nlohmann::json value) {
  if (value.is_null()) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return;
  }
  // The type is not checked here but on reading: after storing the text "2", getInt() with
  // fallback 5 answers 5.
  values_[std::string(key)] = std::move(value);
}

}  // namespace sw
