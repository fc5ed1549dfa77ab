#include "app/DiagnosticLog.h"

namespace sw {

namespace fs = std::filesystem;

DiagnosticLog::DiagnosticLog(bool verbose, Terminal terminal) : verbose_(verbose), terminal_(std::move(terminal)) {}

DiagnosticLog::~DiagnosticLog() {
  // A game that never got its data folder still shows what went wrong.
  if (!verbose_)
    for (const auto& l : held_) terminal_(l);
  endRepeats();
  if (file_) std::fclose(file_);
}

void DiagnosticLog::line(std::string_view kind, std::string_view text) {
  std::string l;
  l.reserve(kind.size() + text.size() + 3);
  l.append(kind).append(": ").append(text).push_back('\n');
  if (verbose_) terminal_(l);
  if (!opened_) {
    held_.push_back(std::move(l));
    return;
  }
  write(l);
}

void DiagnosticLog::write(const std::string& l) {
  // A line said again and again in a row (a tool rubbing, a collider touched every step) is
  // written once, then counted: the file stays one a parent can read.
  if (file_ && l == last_) {
    ++repeats_;
    return;
  }
  endRepeats();
  last_ = l;
  put(l);
}

void DiagnosticLog::endRepeats() {
  if (repeats_ == 0) return;
  const std::string count = "log: (the line above " + std::to_string(repeats_) + " more time" +
                            (repeats_ == 1 ? "" : "s") + " in a row)\n";
  repeats_ = 0;
  put(count);
}

void DiagnosticLog::put(const std::string& l) {
  if (file_ && std::fwrite(l.data(), 1, l.size(), file_) == l.size()) {
    // Flushed line by line: a run that crashes still leaves everything up to the crash.
    std::fflush(file_);
    return;
  }
  if (!verbose_) terminal_(l);
}

bool DiagnosticLog::open(const fs::path& folder) {
  if (opened_) return file_ != nullptr;
  opened_ = true;
  std::error_code ec;
  const fs::path file = folder / kFileName;
  if (fs::exists(file, ec)) fs::rename(file, folder / kPreviousFileName, ec);
  file_ = std::fopen(file.c_str(), "w");
  if (file_) path_ = file;
  else if (!verbose_) terminal_("log: the log file " + file.string() + " cannot be written; lines go here\n");
  std::vector<std::string> held;
  held.swap(held_);
  for (const auto& l : held) write(l);
  return file_ != nullptr;
}

}  // namespace sw
