#include "platform/headless/SessionFields.h"

#include <cmath>
#include <limits>

namespace sw {

SessionFields& SessionFields::instance() {
  static SessionFields fields;
  return fields;
}

bool SessionFields::add(std::string name, Field field) {
  if (name.empty() || !field.get || !field.set || fields_.count(name)) return false;
  fields_.emplace(std::move(name), std::move(field));
  return true;
}

bool SessionFields::addInt(std::string name, std::function<int()> get, std::function<void(int)> set) {
  if (!get || !set) return false;
  Field f;
  f.typeName = "int";
  f.get = [get] { return nlohmann::json(get()); };
  f.set = [set](const nlohmann::json& v) -> std::string {
    if (!v.is_number_integer()) return "takes a whole number";
    if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                               : (v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                  v.get<int64_t>() > std::numeric_limits<int>::max()))
      return "takes a 32-bit whole number";
    set(static_cast<int>(v.get<int64_t>()));
    return {};
  };
  return add(std::move(name), std::move(f));
}

bool SessionFields::addBool(std::string name, std::function<bool()> get, std::function<void(bool)> set) {
  if (!get || !set) return false;
  Field f;
  f.typeName = "bool";
  f.get = [get] { return nlohmann::json(get()); };
  f.set = [set](const nlohmann::json& v) -> std::string {
    if (v.is_boolean()) {
      set(v.get<bool>());
      return {};
    }
    if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 1)) {
      set(v.get<int64_t>() == 1);
      return {};
    }
    return "takes true or false";
  };
  return add(std::move(name), std::move(f));
}

bool SessionFields::addFloat(std::string name, std::function<float()> get, std::function<void(float)> set) {
  if (!get || !set) return false;
  Field f;
  f.typeName = "float";
  f.get = [get] { return nlohmann::json(get()); };
  f.set = [set](const nlohmann::json& v) -> std::string {
    if (!v.is_number()) return "takes a number";
    const double d = v.get<double>();
    if (!std::isfinite(static_cast<float>(d))) return "takes a number in float range";
    set(static_cast<float>(d));
    return {};
  };
  return add(std::move(name), std::move(f));
}

bool SessionFields::addText(std::string name, std::function<std::string()> get,
                            std::function<void(std::string)> set) {
  if (!get || !set) return false;
  Field f;
  f.typeName = "text";
  f.get = [get] { return nlohmann::json(get()); };
  f.set = [set](const nlohmann::json& v) -> std::string {
    if (!v.is_string()) return "takes a quoted text";
    set(v.get<std::string>());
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

bool SessionFields::set(std::string_view name, const nlohmann::json& value, std::string& error) const {
  const auto it = fields_.find(name);
  if (it == fields_.end()) {
    error = "no session field \"" + std::string(name) + "\"";
    return false;
  }
  const std::string why = it->second.set(value);
  if (!why.empty()) {
    error = "session field " + it->first + " (" + it->second.typeName + ") " + why;
    return false;
  }
  return true;
}

std::optional<nlohmann::json> SessionFields::get(std::string_view name) const {
  const auto it = fields_.find(name);
  if (it == fields_.end()) return std::nullopt;
  return it->second.get();
}

std::vector<std::string> SessionFields::names() const {
  std::vector<std::string> out;
  for (const auto& [n, f] : fields_) out.push_back(n);
  return out;
}

}  // namespace sw
