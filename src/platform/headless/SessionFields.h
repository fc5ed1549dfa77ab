#pragma once
// The session state's fields by name, for the test script's `session FIELD VALUE`. The
// session module registers each field once, before main, with how to read and write it in
// the session of a given engine (this registry knows no session type, and holds no values):
//
//   static const bool characterIdField = sw::SessionFields::instance().addInt(
//       "characterID", [](Engine& e) { return GameManager::Instance(e).characterID; },
//       [](Engine& e, int v) { GameManager::Instance(e).characterID = v; });
//
// Values arrive as JSON from the script; the typed helpers refuse a value of the wrong kind
// with a message instead of converting it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sw {

class Engine;

class SessionFields {
 public:
  struct Field {
    std::string typeName;                        // "int", "bool", "float", "text"
    std::function<nlohmann::json(Engine&)> get;  // the current value
    /// Sets the value; answers an empty text when done, else why the value does not fit.
    std::function<std::string(Engine&, const nlohmann::json&)> set;
  };

  /// The process-wide list of fields: filled before main, read-only after (tests excepted).
  /// It only says how to reach a field; the values live in each engine's session.
  static SessionFields& instance();

  /// Adds a field; false (and nothing changes) when the name is taken or a function is empty.
  bool add(std::string name, Field field);
  /// A 32-bit integer field: takes whole numbers in int range only.
  bool addInt(std::string name, std::function<int(Engine&)> get, std::function<void(Engine&, int)> set);
  /// A flag: takes true/false, or 0/1.
  bool addBool(std::string name, std::function<bool(Engine&)> get, std::function<void(Engine&, bool)> set);
  /// A float field: takes any number.
  bool addFloat(std::string name, std::function<float(Engine&)> get, std::function<void(Engine&, float)> set);
  /// A text field: takes quoted text only.
  bool addText(std::string name, std::function<std::string(Engine&)> get,
               std::function<void(Engine&, std::string)> set);
  /// Removes a field (tests that register their own).
  bool remove(std::string_view name);

  /// Sets `name` to `value` in the session of `engine`. False with `error` for an unknown
  /// field or a value that does not fit its type; the field is then unchanged.
  bool set(Engine& engine, std::string_view name, const nlohmann::json& value, std::string& error) const;
  /// The current value in the session of `engine`, or nullopt for an unknown field.
  std::optional<nlohmann::json> get(Engine& engine, std::string_view name) const;
  bool has(std::string_view name) const { return fields_.find(name) != fields_.end(); }
  /// Every field name, sorted.
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Field, std::less<>> fields_;
};

}  // namespace sw
