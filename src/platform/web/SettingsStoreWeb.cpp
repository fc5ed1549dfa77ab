// The stored settings in the browser: the same keys, values and answers as the desktop's
// SQLite file, kept in the page's localStorage, which is written synchronously: a write the
// game was told is saved is in the browser's storage when the call returns, so a reload or a
// tab closed right after it keeps it. (The file-system sync emscripten offers is
// asynchronous and can be cut off.)
//
// The whole store is one item, named after the store's file, holding
//   {"format":"sunnyward-store","version":1,"values":{"Key":5,"Name":{"text":"Ann"}}}
// with every byte of a key or text above 0x7f written as \u00XX, so any bytes come back
// exactly. An item that is not such a document is moved aside to "<item>.corrupt-N" and the
// game starts over, saying so in one line. A browser that refuses storage (private mode, a
// full quota) gets a store that plays on without saving, saying so once.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/services/SettingsStore.h"

namespace sw {

namespace {

// 0: done; 1: no such item (get); 2: the browser refused.
// clang-format off
EM_JS(int, sw_storage_get, (const char* key, char** out), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(key));
    if (value === null) return 1;
    setValue(out, stringToNewUTF8(value), "i8*");
    return 0;
  } catch (e) {
    return 2;
  }
});
EM_JS(int, sw_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 0;
  } catch (e) {
    return 2;
  }
});
EM_JS(int, sw_storage_remove, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
    return 0;
  } catch (e) {
    return 2;
  }
});
// clang-format on

constexpr const char* kFormat = "sunnyward-store";
constexpr int kVersion = 1;

// Bytes as JSON text, one code point per byte.
std::string quoted(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The bytes back from what the JSON reader made of them (UTF-8 of code points up to 0xff).
std::optional<std::string> bytesOf(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c == 0xc2 || c == 0xc3) && i + 1 < utf8.size()) {
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3f));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

struct SettingsStore::Impl {
  std::filesystem::path file;
  LogFn log;
  std::string item;  // the localStorage item
  std::map<std::string, Value, std::less<>> values;
  std::string saveProblem;

  void logLine(const std::string& line) const {
    if (log) log("SettingsStore: " + line);
  }

  void playWithoutSaving(const std::string& why) {
    saveProblem = why;
    logLine("progress cannot be saved: " + why + "; this session's choices last until the page closes");
  }

  std::string document() const {
    std::string out = std::string("{\"format\":\"") + kFormat + "\",\"version\":" + std::to_string(kVersion) + ",\"values\":{";
    bool first = true;
    for (const auto& [key, value] : values) {
      if (!first) out += ',';
      first = false;
      out += quoted(key) + ':';
      if (const int* n = std::get_if<int>(&value)) out += std::to_string(*n);
      else out += "{\"text\":" + quoted(std::get<std::string>(value)) + "}";
    }
    return out + "}}";
  }

  // Why `text` is not a store document, or "" with `values` filled.
  std::string read(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "it is not a JSON object";
    if (doc.value("format", std::string()) != kFormat) return "it is not this game's store";
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int>() != kVersion)
      return "it is a store version this game does not know";
    if (!doc.contains("values") || !doc["values"].is_object()) return "it has no values";
    for (const auto& [k, v] : doc["values"].items()) {
      const auto key = bytesOf(k);
      if (!key) return "a key is not stored bytes";
      if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX) {
        values.insert_or_assign(*key, Value(v.get<int>()));
      } else if (v.is_object() && v.size() == 1 && v.contains("text") && v["text"].is_string()) {
        const auto bytes = bytesOf(v["text"].get<std::string>());
        if (!bytes) return "a text is not stored bytes";
        values.insert_or_assign(*key, Value(*bytes));
      } else {
        return "the value of \"" + *key + "\" is neither a whole number nor a text";
      }
    }
    return "";
  }

  void moveAside(const std::string& text, const std::string& why) {
    std::string aside;
    for (int n = 1;; ++n) {
      aside = item + ".corrupt-" + std::to_string(n);
      char* existing = nullptr;
      const int got = sw_storage_get(aside.c_str(), &existing);
      std::free(existing);
      if (got != 0) break;
    }
    const bool kept = sw_storage_set(aside.c_str(), text.c_str()) == 0;
    sw_storage_remove(item.c_str());
    values.clear();
    logLine("the stored progress \"" + item + "\" cannot be read (" + why + "); " +
            (kept ? "moved it to \"" + aside + "\"" : "the browser would not keep a copy") +
            " and started a new store with default settings");
  }

  // Writes the whole store; a browser that refuses is told about once, and the session goes on.
  void save() {
    if (!saveProblem.empty()) return;
    if (sw_storage_set(item.c_str(), document().c_str()) != 0)
      playWithoutSaving("the browser's storage refused it (full, or private browsing)");
  }
};

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::filesystem::path file, LogFn log) { open(std::move(file), std::move(log)); }

SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

void SettingsStore::open(std::filesystem::path file, LogFn log) {
  close();
  auto impl = std::make_unique<Impl>();
  impl->file = std::move(file);
  impl->log = std::move(log);
  impl->item = "sunnyward:" + impl->file.generic_string();
  char* text = nullptr;
  const int got = sw_storage_get(impl->item.c_str(), &text);
  if (got == 0) {
    const std::string stored(text);
    std::free(text);
    if (const std::string why = impl->read(stored); !why.empty()) impl->moveAside(stored, why);
  } else if (got == 2) {
    impl->playWithoutSaving("the browser keeps no storage for this page (private browsing, or storage turned off)");
  }
  impl_ = std::move(impl);
}

void SettingsStore::close() { impl_.reset(); }

bool SettingsStore::isOpen() const { return impl_ != nullptr; }

const std::filesystem::path& SettingsStore::file() const {
  static const std::filesystem::path none;
  return impl_ ? impl_->file : none;
}

bool SettingsStore::readOnly() const { return impl_ && !impl_->saveProblem.empty(); }

const std::string& SettingsStore::saveProblem() const {
  static const std::string none;
  return impl_ ? impl_->saveProblem : none;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
  if (!impl_) return fallback;
  const auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return fallback;
  const int* n = std::get_if<int>(&it->second);
  return n ? *n : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string fallback) const {
  if (!impl_) return fallback;
  const auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return fallback;
  const std::string* s = std::get_if<std::string>(&it->second);
  return s ? *s : fallback;
}

bool SettingsStore::hasKey(std::string_view key) const { return impl_ && impl_->values.count(key) > 0; }

std::map<std::string, SettingsStore::Value> SettingsStore::all() const {
  if (!impl_) return {};
  return {impl_->values.begin(), impl_->values.end()};
}

void SettingsStore::setInt(std::string_view key, int value) { write(key, Value(value)); }

void SettingsStore::setString(std::string_view key, std::string_view value) { write(key, Value(std::string(value))); }

void SettingsStore::write(std::string_view key, const Value& value) {
  if (!impl_) throw StoreError("SettingsStore: cannot write \"" + std::string(key) + "\": the store is not open");
  impl_->values.insert_or_assign(std::string(key), value);
  impl_->save();
  if (observer_) observer_(std::string(key), value);
}

void SettingsStore::deleteKey(std::string_view key) {
  if (!impl_) throw StoreError("SettingsStore: cannot delete \"" + std::string(key) + "\": the store is not open");
  if (const auto it = impl_->values.find(key); it != impl_->values.end()) impl_->values.erase(it);
  impl_->save();
}

void SettingsStore::setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

}  // namespace sw
