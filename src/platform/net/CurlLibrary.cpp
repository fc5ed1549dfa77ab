#include "platform/net/CurlLibrary.h"

#include "platform/net/SharedLibrary.h"

namespace sw {

namespace {

struct Loaded {
  CurlLibrary table{};
  std::string error;
};

Loaded loadOnce() {
  Loaded l;
  SharedLibrary lib("libcurl.so.4");
  CurlLibrary& c = l.table;
  const bool found = lib.open(l.error) && lib.bind(c.global_init, "curl_global_init", l.error) &&
                     lib.bind(c.easy_init, "curl_easy_init", l.error) &&
                     lib.bind(c.easy_setopt, "curl_easy_setopt", l.error) &&
                     lib.bind(c.easy_getinfo, "curl_easy_getinfo", l.error) &&
                     lib.bind(c.easy_pause, "curl_easy_pause", l.error) &&
                     lib.bind(c.easy_cleanup, "curl_easy_cleanup", l.error) &&
                     lib.bind(c.easy_strerror, "curl_easy_strerror", l.error) &&
                     lib.bind(c.multi_init, "curl_multi_init", l.error) &&
                     lib.bind(c.multi_add_handle, "curl_multi_add_handle", l.error) &&
                     lib.bind(c.multi_remove_handle, "curl_multi_remove_handle", l.error) &&
                     lib.bind(c.multi_perform, "curl_multi_perform", l.error) &&
                     lib.bind(c.multi_info_read, "curl_multi_info_read", l.error) &&
                     lib.bind(c.multi_poll, "curl_multi_poll", l.error) &&
                     lib.bind(c.multi_cleanup, "curl_multi_cleanup", l.error);
  if (found && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) l.error = "libcurl.so.4 could not be initialised";
  else if (found) lib.keep();
  return l;
}

}  // namespace

const CurlLibrary* CurlLibrary::load(std::string& error) {
  static const Loaded loaded = loadOnce();
  if (!loaded.error.empty()) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.table;
}

}  // namespace sw
