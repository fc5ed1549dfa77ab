#pragma once
// A system library opened by its soname when first needed, and its functions looked up by
// name. Closed again when it goes out of scope, unless kept (a library whose functions are in
// use stays loaded for the rest of the process).
#include <string>
#include <utility>

namespace sw {

class SharedLibrary {
 public:
  explicit SharedLibrary(std::string soname) : soname_(std::move(soname)) {}
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  /// False with `error` ("cannot load NAME: reason") when the library cannot be loaded.
  bool open(std::string& error);
  /// Points `fn` at the library's function `name`; false with `error` set when it has none.
  template <typename Fn>
  bool bind(Fn& fn, const char* name, std::string& error) {
    void* found = symbol(name, error);
    fn = reinterpret_cast<Fn>(found);
    return found != nullptr;
  }
  /// Leaves the library loaded after this object is gone.
  void keep() { kept_ = true; }

 private:
  void* symbol(const char* name, std::string& error);

  std::string soname_;
  void* handle_ = nullptr;
  bool kept_ = false;
};

/// The process's one copy of a table of library functions, filled by `fill` on the first call
/// (it answers "" or why the library is unusable); null with `error` set when it is unusable.
template <class Table, std::string (*fill)(Table&)>
const Table* loadOnce(std::string& error) {
  static const std::pair<Table, std::string> loaded = [] {
    std::pair<Table, std::string> l{};
    l.second = fill(l.first);
    return l;
  }();
  if (!loaded.second.empty()) {
    error = loaded.second;
    return nullptr;
  }
  return &loaded.first;
}

}  // namespace sw
