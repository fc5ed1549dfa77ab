/*
 * Keeps class descriptions in two maps: byName_ owns each ClassInfo, while byType_ holds plain
 * pointers to the same objects for lookup by C++ type.
 */
#include "platform/core/Registry.h"

#include <algorithm>
#include <cstdio>

namespace sw {

const FieldInfo* ClassInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

bool Registry::addInfo(std::unique_ptr<ClassInfo> info) {
  // Checked before either map changes, so a rejected duplicate leaves no byType_ pointer to the
  // ClassInfo freed on return.
  if (byName_.count(info->name)) {
    // Two classes under one name would make scene data ambiguous; keep the first, loudly.
    std::fprintf(stderr, "registry: component class \"%s\" registered twice\n", info->name.c_str());
    return false;
  }
  // Stays valid after the move below, which transfers ownership without relocating the ClassInfo.
  byType_[info->type] = info.get();
  std::string name = info->name;
  byName_.emplace(std::move(name), std::move(info));
  return true;
}

const ClassInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (const auto& [n, _] : byName_) out.push_back(n);
  // Hash map order is unspecified; sorting makes the list repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace sw
