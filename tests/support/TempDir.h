#pragma once
// A fresh, empty folder for one test under GoogleTest's temporary folder, unique to this
// object, so that tests running side by side (ctest -j, two build folders) never share files.
// It goes with everything in it when the object goes; `keepIfFailed()` leaves it behind for
// a failed test, to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "UniqueDir.h"

namespace sw::testing {

class TempDir : public UniqueDir {
 public:
  /// `<testing::TempDir()>/<prefix>-XXXXXX`; throws when it cannot be made.
  explicit TempDir(std::string_view prefix = "sw") : UniqueDir(::testing::TempDir(), prefix) {}
  ~TempDir() {
    if (keepIfFailed_ && ::testing::Test::HasFailure()) keep();
  }

  /// Leave the folder behind when the running test has failed.
  void keepIfFailed() { keepIfFailed_ = true; }

 private:
  bool keepIfFailed_ = false;
};

}  // namespace sw::testing
