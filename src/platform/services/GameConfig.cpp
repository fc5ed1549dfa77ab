/*
 * Reads JSON settings and answers lookups by dotted path, giving a fallback where a value is
 * absent or of the wrong type. Loading goes from file to text to a parsed root object, then warns
 * about keys outside a fixed table. The typed getters walk that root through find and share
 * mismatch, which remembers the paths it has reported. A load that fails leaves an empty root, so
 * lookups then end in fallbacks. A separate helper puts a package id into a store link.
 */
#include "platform/services/GameConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <climits>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/services/LinkOpener.h"

namespace sw {
namespace {

constexpr std::string_view kPackagePlaceholder = "{package}";

// Every key the settings file may hold, by dotted path: add a setting here when the game
// starts reading it. "X.*" takes any key below X (its reader checks them itself).
constexpr std::string_view kKnownKeys[] = {
    "packageId",
    "remoteSettingsFile",
    "links",
    "links.rateUs",
    "links.storeDetails",
    "links.moreGames",
    "links.moreGames.ZIRKA",
    "links.moreGames.TAMBERLY",
    "links.moreGames.ZIRKA3D",
    "links.moreGames.PIPPINWOOD",
    "links.social",
    "links.parentalGate",
    "ads",
    "ads.appId",
    "ads.bannerId",
    "ads.interstitialId",
    "ads.crossPromoId",
    "ads.rewardedId",
    "ads.testDevices",
    "ads.families",
    "ads.interstitialSpell",
    "ads.simulation",
    "ads.simulation.*",
    "crossPromo",
    "crossPromo.customCp",
    "crossPromo.customBanner",
    "crossPromo.customMoreGames",
};

// The match is exact and case-sensitive, and a ".*" entry is compared as plain text, so callers
// append ".*" themselves to ask about one.
bool isKnown(std::string_view path) {
  return std::find(std::begin(kKnownKeys), std::end(kKnownKeys), path) != std::end(kKnownKeys);
}

// Levenshtein distance in a single row: after pass i, row[j] is the cost of turning the first i
// characters of a into the first j of b. Case is ignored, so "links.rateus" is at distance 0 from
// "links.rateUs" although isKnown rejects it.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's value at j - 1, which the write to row[j - 1] is about to replace.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// The known key most like `path`; keys beside it (same parent) come first on a tie.
std::string_view nearestKnown(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::string_view parent = dot == std::string_view::npos ? std::string_view() : path.substr(0, dot + 1);
  std::string_view best;
  std::size_t bestScore = SIZE_MAX;
  for (const std::string_view known : kKnownKeys) {
    if (known.ends_with(".*")) continue;
    const std::size_t kdot = known.rfind('.');
    const std::string_view kparent = kdot == std::string_view::npos ? std::string_view() : known.substr(0, kdot + 1);
    // Scored twice over so that a key beside it wins a tie.
    const std::size_t score = 2 * editDistance(path, known) + (kparent == parent ? 0 : 1);
    // Strictly less, so on an equal score the earlier table entry stays.
    if (score < bestScore) {
      bestScore = score;
      best = known;
    }
  }
  return best;
}

// Logs every key of `node` (at `prefix`) that the game does not read.
void reportUnknownKeys(const nlohmann::json& node, const std::string& prefix, std::string_view origin, const LogFn& log) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string path = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (!isKnown(path)) {
      log("GameConfig: " + std::string(origin) + ": unknown key \"" + path + "\" is ignored (the nearest known key is \"" +
          std::string(nearestKnown(path)) + "\")");
      // The children of an unknown key are not visited, so a misspelt section gives one line
      // instead of one for each key in it.
      continue;
    }
    // "ads.simulation" stops here because "ads.simulation.*" is in the table; "ads" has no such
    // entry and is searched further.
    if (it->is_object() && !isKnown(path + ".*")) reportUnknownKeys(*it, path, origin, log);
  }
}

// nlohmann counts the bytes read up to the error; turn that into a line and column.
std::string position(std::string_view text, std::size_t bytesRead) {
  // bytesRead counts the offending byte too, so one is taken off. For "{", a newline, " x" and
  // bytesRead 4, three bytes are walked and the result is 2:2. Columns count bytes, not
  // characters.
  const std::size_t end = std::min(bytesRead > 0 ? bytesRead - 1 : 0, text.size());
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// The library's message without its "[json.exception.parse_error.101] parse error at
// line 1, column 2:" lead, which our own file:line:column replaces.
std::string parseCause(const nlohmann::json::parse_error& e) {
  std::string message = e.what();
  const std::size_t colon = message.find(": ");
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

}  // namespace

std::string buildStoreLink(std::string_view linkTemplate, std::string_view packageId) {
  // An empty result means that no link can be built, either for a bad id or for a template with
  // nowhere to put it.
  if (!isValidPackageId(packageId) ||
      linkTemplate.find(kPackagePlaceholder) == std::string_view::npos) {
    return {};
  }
  std::string link;
  // The search runs over the template, not the link being built, so inserted text is not scanned
  // again. With "x?id={package}" and "a.b", at is 5 and from becomes 14, giving "x?id=a.b".
  std::size_t from = 0;
  for (std::size_t at;
       (at = linkTemplate.find(kPackagePlaceholder, from)) != std::string_view::npos;) {
    link.append(linkTemplate.substr(from, at - from));
    link.append(packageId);
    from = at + kPackagePlaceholder.size();
  }
  link.append(linkTemplate.substr(from));
  return link;
}

bool GameConfig::load(const std::filesystem::path& file, LogFn log) {
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  // Opening a directory as a stream succeeds on some platforms, hence the separate test.
  if (!in || std::filesystem::is_directory(file, ec)) {
    root_ = nlohmann::json::object();
    reported_.clear();
    error_ = file.string() + ": cannot open the settings file";
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const bool ok = loadText(text, file.string(), std::move(log));
  // Must follow loadText, which clears folder_; getPath resolves relative paths against it.
  folder_ = file.parent_path();
  return ok;
}

bool GameConfig::loadText(std::string_view text, std::string_view origin, LogFn log) {
  root_ = nlohmann::json::object();
  folder_.clear();
  reported_.clear();
  error_.clear();
  log_ = std::move(log);
  // The parser takes a NUL byte for the end of the text and would ignore what follows.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    error_ = std::string(origin) + ":" + position(text, nul + 1) + ": a NUL byte in the settings";
    return false;
  }
  try {
    // The last two arguments make errors throw, which the handlers below rely on, and let the file
    // contain comments.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, true, true);
    if (!parsed.is_object()) {
      error_ = std::string(origin) + ":1:1: the settings must be a JSON object, not a JSON " +
               parsed.type_name();
      return false;
    }
    root_ = std::move(parsed);
    // A misspelt key would otherwise leave its setting unset without a word.
    if (log_) reportUnknownKeys(root_, {}, origin, log_);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    error_ = std::string(origin) + ":" + position(text, e.byte) + ": " + parseCause(e);
  } catch (const nlohmann::json::exception& e) {
    error_ = std::string(origin) + ": " + e.what();
  }
  return false;
}

// Returns a pointer into root_, valid only until the next load. An empty path gives the root
// itself; an empty segment, as in "links." or "a..b", gives null, and so does stepping into a
// value that is not an object.
const nlohmann::json* GameConfig::find(std::string_view path) const {
  const nlohmann::json* node = &root_;
  if (path.empty()) return node;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = std::min(path.find('.', start), path.size());
    const std::string_view key = path.substr(start, dot - start);
    if (key.empty() || !node->is_object()) return nullptr;
    const auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == path.size()) return node;
    start = dot + 1;
  }
}

void GameConfig::mismatch(std::string_view path, const nlohmann::json& value,
                          const char* expected) const {
  // One line per path until the next load, however often the setting is read.
  if (!log_ || reported_.count(path) > 0) return;
  reported_.emplace(path);
  log_("GameConfig: " + std::string(path) + " is a JSON " + value.type_name() + ", expected " +
       expected + "; using the default");
}

// An absent key falls back silently, but a JSON null counts as present and is reported as a
// mismatch.
std::string GameConfig::getString(std::string_view path, std::string fallback) const {
  const auto* value = find(path);
  if (!value) return fallback;
  if (value->is_string()) return value->get<std::string>();
  mismatch(path, *value, "a text");
  return fallback;
}

int GameConfig::getInt(std::string_view path, int fallback) const {
  const auto* value = find(path);
  if (!value) return fallback;
  // The parser stores non-negative integers as unsigned and negative ones as signed, so each kind
  // has its own range check. 3000000000 fails this one, is kept out of the next, and ends as a
  // mismatch; so does 1.0, which is a float.
  if (value->is_number_unsigned() &&
      value->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)) {
    return static_cast<int>(value->get<std::uint64_t>());
  }
  if (value->is_number_integer() && !value->is_number_unsigned()) {
    const auto n = value->get<std::int64_t>();
    if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
  }
  mismatch(path, *value, "an integer");
  return fallback;
}

double GameConfig::getDouble(std::string_view path, double fallback) const {
  const auto* value = find(path);
  if (!value) return fallback;
  if (value->is_number()) return value->get<double>();
  mismatch(path, *value, "a number");
  return fallback;
}

bool GameConfig::getBool(std::string_view path, bool fallback) const {
  const auto* value = find(path);
  if (!value) return fallback;
  if (value->is_boolean()) return value->get<bool>();
  mismatch(path, *value, "true or false");
  return fallback;
}

std::vector<std::string> GameConfig::getStringList(std::string_view path,
                                                   std::vector<std::string> fallback) const {
  const auto* value = find(path);
  if (!value) return fallback;
  // One element that is not a text rejects the whole list, while an empty array is a valid value
  // and does not bring the fallback.
  if (value->is_array()) {
    std::vector<std::string> out;
    bool allText = true;
    for (const auto& element : *value) {
      if (!element.is_string()) {
        allText = false;
        break;
      }
      out.push_back(element.get<std::string>());
    }
    if (allText) return out;
  }
  mismatch(path, *value, "a list of texts");
  return fallback;
}

std::filesystem::path GameConfig::getPath(std::string_view path) const {
  const std::filesystem::path value = getString(path);
  // An unset path stays empty rather than turning into the settings folder. After a direct
  // loadText folder_ is empty, so a relative path comes back unchanged.
  if (value.empty() || value.is_absolute()) return value;
  return folder_ / value;
}

}  // namespace sw
