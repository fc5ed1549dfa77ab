#pragma once
// A fresh, empty folder `<base>/<prefix>-XXXXXX`, unique to this object (mkdtemp), so that
// runs side by side (ctest -j, two build folders) never share files. It goes with everything
// in it when the object goes. Free of GoogleTest, so that the benchmarks use it too; tests
// take TempDir, which puts it under the test framework's temporary folder.
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace sw::testing {

class UniqueDir {
 public:
  /// Throws when the folder cannot be made.
  UniqueDir(const std::filesystem::path& base, std::string_view prefix) {
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
  }
  ~UniqueDir() {
    if (kept_) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  UniqueDir(const UniqueDir&) = delete;
  UniqueDir& operator=(const UniqueDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }
  operator const std::filesystem::path&() const { return path_; }

 protected:
  /// Leaves the folder behind when the object goes.
  void keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool kept_ = false;
};

}  // namespace sw::testing
