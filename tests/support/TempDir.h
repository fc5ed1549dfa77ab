#pragma once
// A fresh, empty folder for one test under GoogleTest's temporary folder, unique to this
// object, so that tests running side by side (ctest -j, two build folders) never share files.
// It goes with everything in it when the object goes; `keepIfFailed()` leaves it behind for
// a failed test, to look at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace sw::testing {

class TempDir {
 public:
  /// `<testing::TempDir()>/<prefix>-XXXXXX`; throws when it cannot be made.
  explicit TempDir(std::string_view prefix = "sw") {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
  }
  ~TempDir() {
    if (keepIfFailed_ && ::testing::Test::HasFailure()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }
  operator const std::filesystem::path&() const { return path_; }

  /// Leave the folder behind when the running test has failed.
  void keepIfFailed() { keepIfFailed_ = true; }

 private:
  std::filesystem::path path_;
  bool keepIfFailed_ = false;
};

}  // namespace sw::testing
