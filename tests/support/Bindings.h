#pragma once
// Scenes set a component's fields by name and call its steps by method name, so the names and
// the fields' declaration order are what scene files rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace sw::testing {

/// Checks that `cls` is registered with exactly `fields` in that order and has every one of
/// `methods`; answers its class information (null when it is not registered).
inline const ClassInfo* expectBinding(const std::string& cls, const std::vector<std::string>& fields,
                                      const std::vector<std::string>& methods) {
  const ClassInfo* info = Registry::instance().find(cls);
  EXPECT_NE(info, nullptr) << cls << " is not registered";
  if (!info) return nullptr;
  std::vector<std::string> names;
  for (const FieldInfo& f : info->fields) names.push_back(f.name);
  EXPECT_EQ(names, fields) << cls;
  for (const std::string& m : methods) EXPECT_NE(info->method(m), nullptr) << cls << "." << m;
  return info;
}

}  // namespace sw::testing
