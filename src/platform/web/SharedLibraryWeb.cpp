// The browser build has no shared libraries to open: what the desktop loads by name on first
// use (libcurl, SDL2_image for downloaded pictures) fails that use in words instead.
#include "platform/net/SharedLibrary.h"

namespace sw {

SharedLibrary::~SharedLibrary() = default;

bool SharedLibrary::open(std::string& error) {
  error = "cannot load " + soname_ + ": the browser build opens no shared libraries";
  return false;
}

void* SharedLibrary::symbol(const char*, std::string& error) {
  error = soname_ + " is not loaded";
  return nullptr;
}

}  // namespace sw
