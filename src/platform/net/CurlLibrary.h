#pragma once
// libcurl, loaded on the first download rather than when the game starts: most runs download
// nothing (the default settings name no address), and loading it with the dozens of libraries
// it brings costs more than the whole rest of a headless start.
#include <string>

#include <curl/curl.h>

namespace sw {

struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_pause) easy_pause;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_cleanup) multi_cleanup;

  /// The library, loaded and initialised on the first call from any thread; null with
  /// `error` saying which library could not be loaded and why (the same on every call).
  static const CurlLibrary* load(std::string& error);
};

}  // namespace sw
