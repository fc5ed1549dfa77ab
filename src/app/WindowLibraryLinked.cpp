// The browser's build links the window in (it has no shared modules): the same calls as
// WindowLibrary.cpp, answering the linked table.
#include "app/WindowLibrary.h"

namespace sw {

namespace fs = std::filesystem;

fs::path windowModuleFor(const fs::path& binaryDir) {
  if (binaryDir.empty()) return {};
  return binaryDir / "(linked in)";
}

fs::path defaultWindowModule() { return "(linked in)"; }

const WindowModule* loadWindowModule(const fs::path&, std::string&) { return sunnyward_window_module(); }

}  // namespace sw
