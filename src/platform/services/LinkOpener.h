#pragma once
// Opening links: the rate-us and promoted games' store pages, the maker's more-games search
// page and the social page. Links come from settings and downloaded documents, so each one
// is checked before anything outside the game sees it: only `https:` and the store's
// `market:` links are opened; everything else is logged and dropped.
//
// The backend does the opening: RecordingLinkBackend keeps a list (tests, headless runs),
// DesktopLinkBackend hands https links to the desktop's opener.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ServiceLog.h"

namespace sw {

/// True for a store package id: two or more segments separated by '.', each starting with an
/// ASCII letter followed by letters, digits or '_' ("com.maker.game"). No empty segment, no
/// leading or trailing '.', nothing else (so it is safe to put into a link as it is).
bool isValidPackageId(std::string_view id);

/// Where checked links go.
class LinkBackend {
 public:
  virtual ~LinkBackend() = default;
  /// Opens a link that LinkOpener has already checked; answers whether it was handed on.
  virtual bool openLink(std::string_view url) = 0;
};

/// Keeps every link instead of opening it.
class RecordingLinkBackend : public LinkBackend {
 public:
  /// Appends `url` to links(); always answers true.
  bool openLink(std::string_view url) override;
  /// Every link received, oldest first.
  const std::vector<std::string>& links() const { return links_; }
  void clear() { links_.clear(); }

 private:
  std::vector<std::string> links_;
};

/// Opens https links with the desktop's opener program, started directly with the link as
/// its one argument (no shell sees it) and left running on its own. A desktop has no store
/// app, so market links are only logged.
class DesktopLinkBackend : public LinkBackend {
 public:
  /// `opener` is looked up on PATH unless it contains a '/'.
  explicit DesktopLinkBackend(LogFn log, std::string opener = "xdg-open");
  /// Starts the opener for an https link and answers whether it could be started; a market
  /// link is logged and answers true. Returns once the opener has started, not when it ends.
  bool openLink(std::string_view url) override;

 private:
  void logLine(const std::string& line) const;

  LogFn log_;
  std::string opener_;
};

class LinkOpener {
 public:
  using Observer = std::function<void(std::string_view url)>;

  /// Takes ownership of `backend` (must not be null).
  LinkOpener(std::unique_ptr<LinkBackend> backend, LogFn log);

  /// True when `url` may be opened: it starts with "https://" followed by a host, or with
  /// "market://" followed by something (the scheme in any letter case), and holds no space,
  /// no control character and no DEL anywhere.
  static bool isAllowed(std::string_view url);

  /// Opens `url` through the backend when isAllowed(); otherwise logs one line and answers
  /// false. Answers what the backend answers; the observer is called when that is true.
  bool open(std::string_view url);
  /// Called with each link the backend opened. An empty function removes it.
  void setObserver(Observer observer);
  /// The backend given at construction.
  LinkBackend& backend() const { return *backend_; }

 private:
  std::unique_ptr<LinkBackend> backend_;
  LogFn log_;
  Observer observer_;
};

}  // namespace sw
