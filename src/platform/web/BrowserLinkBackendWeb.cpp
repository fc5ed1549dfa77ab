/*
 * Sends https links to window.open and reports whether a tab came back; other links are at most
 * logged.
 */
#include "platform/web/BrowserLinkBackend.h"

#include <emscripten.h>

#include <string>

namespace sw {

namespace {

// 1: a tab opened; 0: the browser blocked it.
// clang-format off
EM_JS(int, sw_open_tab, (const char* url), {
  const tab = window.open(UTF8ToString(url), "_blank");
  if (!tab) return 0;
  tab.opener = null;
  return 1;
});
// clang-format on

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  // Bit 0x20 turns 'H' (0x48) into 'h' (0x68), so the prefix must be given in lower case.
  for (size_t i = 0; i < prefix.size(); ++i)
    if ((s[i] | 0x20) != prefix[i]) return false;
  return true;
}

}  // namespace

bool BrowserLinkBackend::openLink(std::string_view url) {
  // UTF8ToString needs the ending zero that a string_view may lack.
  const std::string link(url);
  if (!startsWithNoCase(url, "https://")) {
    if (log_) log_("LinkOpener: the browser has no store app; not opened: " + link);
    // True although nothing opened: false is kept for a blocked tab.
    return true;
  }
  if (sw_open_tab(link.c_str())) return true;
  if (log_) log_("LinkOpener: the browser blocked the new tab for " + link);
  return false;
}

}  // namespace sw
