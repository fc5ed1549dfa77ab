#include "app/WindowLibrary.h"

#include <dlfcn.h>

#include <system_error>

namespace sw {

namespace fs = std::filesystem;

fs::path windowModuleFor(const fs::path& binaryDir) {
  if (binaryDir.empty()) return {};
  return (binaryDir / ".." / "lib" / "sunnyward" / "sunnyward-window.so").lexically_normal();
}

fs::path defaultWindowModule() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : windowModuleFor(exe.parent_path());
}

const WindowModule* loadWindowModule(const fs::path& file, std::string& error) {
  static const WindowModule* loaded = nullptr;
  if (loaded) return loaded;
  if (file.empty()) {
    error = "the game's folder is unknown, so its window module cannot be found";
    return nullptr;
  }
  const std::string name = file.string();
  // RTLD_NOW: a symbol the game does not export is an error here, not a crash mid-game.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = "cannot load the window module " + name + ": " + (why ? why : "unknown reason");
    return nullptr;
  }
  using Entry = const WindowModule* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(handle, "sunnyward_window_module"));
  const WindowModule* table = entry ? entry() : nullptr;
  if (!table || !table->makeWindow || !table->openShots || !table->shotsWritten) {
    const char* why = dlerror();
    error = "the window module " + name + " is not this game's: " + (why ? why : "its entry point answers no table");
    dlclose(handle);
    return nullptr;
  }
  // Kept loaded for the process: the window's objects and threads live until exit.
  loaded = table;
  return loaded;
}

}  // namespace sw
