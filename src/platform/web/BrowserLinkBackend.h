#pragma once
// Links in the browser: an https link opens in a new tab. Browsers open a tab only soon after
// a tap, which is when the game opens one (on the tap that answers the grown-up check, a
// frame later); a tab the browser blocks is said in one line. The new tab does not get this
// page as its opener. Market links are logged, as on the desktop, which has no store app either.
#include <string_view>

#include "platform/services/LinkOpener.h"

namespace sw {

class BrowserLinkBackend : public LinkBackend {
 public:
  explicit BrowserLinkBackend(LogFn log) : log_(std::move(log)) {}
  bool openLink(std::string_view url) override;

 private:
  LogFn log_;
};

}  // namespace sw
