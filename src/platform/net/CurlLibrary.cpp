/*
 * Opens libcurl at run time, binds the functions the downloads use into a table and initialises
 * the library, all through loadOnce.
 */
#include "platform/net/CurlLibrary.h"

#include "platform/net/SharedLibrary.h"

namespace sw {

namespace {

std::string fill(CurlLibrary& c) {
  std::string error;
  SharedLibrary lib("libcurl.so.4");
  // The chain stops at the first step that fails and leaves the later entries unbound, so the
  // table is of use only when the whole chain succeeded.
  const bool found = lib.open(error) && lib.bind(c.global_init, "curl_global_init", error) &&
                     lib.bind(c.easy_init, "curl_easy_init", error) &&
                     lib.bind(c.easy_setopt, "curl_easy_setopt", error) &&
                     lib.bind(c.easy_getinfo, "curl_easy_getinfo", error) &&
                     lib.bind(c.easy_pause, "curl_easy_pause", error) &&
                     lib.bind(c.easy_cleanup, "curl_easy_cleanup", error) &&
                     lib.bind(c.easy_strerror, "curl_easy_strerror", error) &&
                     lib.bind(c.multi_init, "curl_multi_init", error) &&
                     lib.bind(c.multi_add_handle, "curl_multi_add_handle", error) &&
                     lib.bind(c.multi_remove_handle, "curl_multi_remove_handle", error) &&
                     lib.bind(c.multi_perform, "curl_multi_perform", error) &&
                     lib.bind(c.multi_info_read, "curl_multi_info_read", error) &&
                     lib.bind(c.multi_poll, "curl_multi_poll", error) &&
                     lib.bind(c.multi_cleanup, "curl_multi_cleanup", error);
  // curl_global_init has to succeed before other curl functions are used, so it runs ahead of
  // handing out the table. keep() is reached just when every symbol was bound and this call
  // returned CURLE_OK.
  if (found && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) error = "libcurl.so.4 could not be initialised";
  else if (found) lib.keep();
  return error;
}

}  // namespace

const CurlLibrary* CurlLibrary::load(std::string& error) { return loadOnce<CurlLibrary, fill>(error); }

}  // namespace sw
