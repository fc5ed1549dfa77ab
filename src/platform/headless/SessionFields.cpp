/*
 * Keeps a table from field name to a pair of functions that read and write that field in a given
 * engine. The typed helpers wrap plain getters and setters in JSON versions that check the value's
 * kind first, then pass them to `add`, which guards the table. `set` and `get` look the name up
 * and call the stored function, so no value is kept here.
 */
#include "platform/headless/SessionFields.h"

#include <cmath>
#include <limits>

namespace sw {

SessionFields& SessionFields::instance() {
  // Built on the first call, so a registration that runs before main finds the table ready
  // whatever order the source files are initialised in.
  static SessionFields fields;
  return fields;
}

bool SessionFields::add(std::string name, Field field) {
  // The first registration of a name wins; a duplicate is refused, not replaced.
  if (name.empty() || !field.get || !field.set || fields_.count(name)) return false;
  fields_.emplace(std::move(name), std::move(field));
  return true;
}

bool SessionFields::addInt(std::string name, std::function<int(Engine&)> get, std::function<void(Engine&, int)> set) {
  // Checked here because the lambdas below are never empty, even around an empty function, so the
  // check in `add` would let it through.
  if (!get || !set) return false;
  Field f;
  f.typeName = "int";
  f.get = [get](Engine& e) { return nlohmann::json(get(e)); };
  f.set = [set](Engine& e, const nlohmann::json& v) -> std::string {
    if (!v.is_number_integer()) return "takes a whole number";
    // JSON integers are held signed or unsigned, and each kind is compared in its own type.
    // 3000000000 is held unsigned and is refused as above 2147483647.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                               : (v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                  v.get<int64_t>() > std::numeric_limits<int>::max()))
      return "takes a 32-bit whole number";
    set(e, static_cast<int>(v.get<int64_t>()));
    return {};
  };
  return add(std::move(name), std::move(f));
}

bool SessionFields::addBool(std::string name, std::function<bool(Engine&)> get,
                            std::function<void(Engine&, bool)> set) {
  if (!get || !set) return false;
  Field f;
  f.typeName = "bool";
  f.get = [get](Engine& e) { return nlohmann::json(get(e)); };
  f.set = [set](Engine& e, const nlohmann::json& v) -> std::string {
    if (v.is_boolean()) {
      set(e, v.get<bool>());
      return {};
    }
    // Only the integers 0 and 1 pass: 2 is refused, and so is 1.0, which JSON holds as a float.
    if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 1)) {
      set(e, v.get<int64_t>() == 1);
      return {};
    }
    return "takes true or false";
  };
  return add(std::move(name), std::move(f));
}

bool SessionFields::addFloat(std::string name, std::function<float(Engine&)> get,
                             std::function<void(Engine&, float)> set) {
  if (!get || !set) return false;
  Field f;
  f.typeName = "float";
  f.get = [get](Engine& e) { return nlohmann::json(get(e)); };
  f.set = [set](Engine& e, const nlohmann::json& v) -> std::string {
    if (!v.is_number()) return "takes a number";
    const double d = v.get<double>();
    // Tests the narrowed value, because a finite double such as 1e39 lies beyond the largest
    // float, about 3.4e38.
    if (!std::isfinite(static_cast<float>(d))) return "takes a number in float range";
    set(e, static_cast<float>(d));
    return {};
  };
  return add(std::move(name), std::move(f));
}

bool SessionFields::addText(std::string name, std::function<std::string(Engine&)> get,
                            std::function<void(Engine&, std::string)> set) {
  if (!get || !set) return false;
  Field f;
  f.typeName = "text";
  f.get = [get](Engine& e) { return nlohmann::json(get(e)); };
  f.set = [set](Engine& e, const nlohmann::json& v) -> std::string {
    if (!v.is_string()) return "takes a quoted text";
    set(e, v.get<std::string>());
    return {};
  };
  return add(std::move(name), std::move(f));
}

bool SessionFields::remove(std::string_view name) {
  const auto it = fields_.find(name);
  if (it == fields_.end()) return false;
  fields_.erase(it);
  return true;
}

bool SessionFields::set(Engine& engine, std::string_view name, const nlohmann::json& value,
                        std::string& error) const {
  const auto it = fields_.find(name);
  if (it == fields_.end()) {
    error = "no session field \"" + std::string(name) + "\"";
    return false;
  }
  const std::string why = it->second.set(engine, value);
  if (!why.empty()) {
    // The setter gives only the end of the sentence; the whole reads like "session field
    // characterID (int) takes a whole number".
    error = "session field " + it->first + " (" + it->second.typeName + ") " + why;
    return false;
  }
  return true;
}

std::optional<nlohmann::json> SessionFields::get(Engine& engine, std::string_view name) const {
  const auto it = fields_.find(name);
  if (it == fields_.end()) return std::nullopt;
  return it->second.get(engine);
}

std::vector<std::string> SessionFields::names() const {
  std::vector<std::string> out;
  for (const auto& [n, f] : fields_) out.push_back(n);
  return out;
}

}  // namespace sw
