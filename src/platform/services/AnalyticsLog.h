#pragma once
// The analytics client: every event the game logs becomes one JSON line
//   {"event":"RoomSelection","t":12.5,"session":"..."}
// appended to a file in the data folder, so a run can be read back line by line. Events are
// bare names; `t` is the game time in seconds at which it was logged.
//
// Losing the file never stops the game: a file that cannot be opened or written logs one
// diagnostic line, and every event still reaches the observer.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ServiceLog.h"

namespace sw {

class AnalyticsLog {
 public:
  using Observer = std::function<void(std::string_view name)>;

  /// In-memory log for tests and headless runs: lines() keeps every line; no file is touched.
  explicit AnalyticsLog(std::string sessionId);
  /// Appends to `file` (created with its folder when missing; earlier lines are kept). When
  /// it cannot be opened, one line is logged through `log` and events are not saved.
  AnalyticsLog(std::filesystem::path file, std::string sessionId, LogFn log);
  ~AnalyticsLog();
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  /// Records one event: appends its line and flushes it before returning, then calls the
  /// observer with `name`. Any bytes are accepted; invalid UTF-8 is saved as U+FFFD, and a
  /// time that is not finite is saved as null.
  void logEvent(std::string_view name, double gameTime);
  /// Called with the name of every event, after it has been saved. Empty function removes it.
  void setObserver(Observer observer);

  /// In-memory mode: every line logged so far, without newlines. File mode: always empty.
  const std::vector<std::string>& lines() const { return lines_; }
  /// True while events are being written to a file.
  bool isWritingFile() const { return out_ != nullptr; }
  const std::string& sessionId() const { return sessionId_; }

  /// The JSON line (without newline) that logEvent() writes for these values.
  static std::string formatLine(std::string_view name, double gameTime, std::string_view sessionId);

 private:
  void openFile();
  void logLine(const std::string& line) const;

  std::filesystem::path file_;
  std::string sessionId_;
  LogFn log_;
  bool inMemory_ = false;
  std::FILE* out_ = nullptr;
  std::vector<std::string> lines_;
  Observer observer_;
};

}  // namespace sw
