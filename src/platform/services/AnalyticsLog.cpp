#include "platform/services/AnalyticsLog.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace sw {

AnalyticsLog::AnalyticsLog(std::string sessionId)
    : sessionId_(std::move(sessionId)), inMemory_(true) {}

AnalyticsLog::AnalyticsLog(std::filesystem::path file, std::string sessionId, LogFn log)
    : file_(std::move(file)), sessionId_(std::move(sessionId)), log_(std::move(log)) {
  openFile();
}

AnalyticsLog::~AnalyticsLog() {
  if (out_) std::fclose(out_);
}

void AnalyticsLog::logLine(const std::string& line) const {
  if (log_) log_("AnalyticsLog: " + line);
}

void AnalyticsLog::openFile() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);

  // A run killed in the middle of a line leaves it without its newline; start on a fresh
  // line so that the torn one does not swallow the first event of this run.
  bool needsNewline = false;
  if (fs::is_regular_file(file_, ec) && fs::file_size(file_, ec) > 0 && !ec) {
    std::ifstream in(file_, std::ios::binary | std::ios::ate);
    in.seekg(-1, std::ios::end);
    needsNewline = in && in.get() != '\n';
  }

  // "e": close-on-exec, so programs we start (the link opener) do not inherit the file.
  out_ = std::fopen(file_.c_str(), "abe");
  if (!out_) {
    const int error = errno;
    logLine("cannot open " + file_.string() + " (" + std::generic_category().message(error) +
            "); events are not saved");
    return;
  }
  if (needsNewline) std::fputc('\n', out_);
}

std::string AnalyticsLog::formatLine(std::string_view name, double gameTime,
                                     std::string_view sessionId) {
  nlohmann::ordered_json line;
  line["event"] = std::string(name);
  if (std::isfinite(gameTime)) {
    line["t"] = gameTime;
  } else {
    line["t"] = nullptr;
  }
  line["session"] = std::string(sessionId);
  // Event names come from scene data and button names: a stray byte must not lose the event.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsLog::logEvent(std::string_view name, double gameTime) {
  std::string line = formatLine(name, gameTime, sessionId_);
  if (inMemory_) {
    lines_.push_back(std::move(line));
  } else if (out_) {
    line += '\n';
    const bool written = std::fwrite(line.data(), 1, line.size(), out_) == line.size();
    const bool flushed = std::fflush(out_) == 0;
    if (!written || !flushed) {
      const int error = errno;
      // Stop here rather than leave a trail of torn lines; the observer still gets events.
      logLine("cannot write " + file_.string() + " (" + std::generic_category().message(error) +
              "); later events are not saved");
      std::fclose(out_);
      out_ = nullptr;
    }
  }
  if (observer_) observer_(name);
}

void AnalyticsLog::setObserver(Observer observer) { observer_ = std::move(observer); }

}  // namespace sw
