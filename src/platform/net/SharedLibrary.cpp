#include "platform/net/SharedLibrary.h"

#include <dlfcn.h>

namespace sw {

namespace {

std::string lastError() {
  const char* why = dlerror();
  return why ? why : "unknown reason";
}

}  // namespace

SharedLibrary::~SharedLibrary() {
  if (handle_ && !kept_) dlclose(handle_);
}

bool SharedLibrary::open(std::string& error) {
  if (handle_) return true;
  // RTLD_NOW: a library missing one of its own dependencies fails here, not in a download.
  handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) error = "cannot load " + soname_ + ": " + lastError();
  return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name, std::string& error) {
  if (!handle_) {
    error = soname_ + " is not loaded";
    return nullptr;
  }
  dlerror();
  void* found = dlsym(handle_, name);
  if (!found) error = soname_ + " has no " + name + " (" + lastError() + ")";
  return found;
}

}  // namespace sw
