#pragma once
// Where the window's log and error lines go: a file in the data folder, so that a person
// playing sees none of them in their terminal and a parent can still send them along.
// `--verbose` copies them to the terminal as well. Lines that come before the data folder is
// known (boot) are held and written when the file opens; when it cannot open, or never
// does, they go to the terminal instead, so none is lost.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

class DiagnosticLog {
 public:
  using Terminal = std::function<void(std::string_view line)>;

  static constexpr const char* kFileName = "sunnyward.log";
  static constexpr const char* kPreviousFileName = "sunnyward.previous.log";

  /// `terminal` receives every line (with its newline) when `verbose`, and any line the
  /// file could not take.
  DiagnosticLog(bool verbose, Terminal terminal);
  ~DiagnosticLog();
  DiagnosticLog(const DiagnosticLog&) = delete;
  DiagnosticLog& operator=(const DiagnosticLog&) = delete;

  /// One line: "kind: text".
  void line(std::string_view kind, std::string_view text);
  /// Starts `kFileName` in `folder` (the last run's log is kept as `kPreviousFileName`) and
  /// writes the lines held so far. False when the file cannot be written.
  bool open(const std::filesystem::path& folder);
  /// The log file; empty until open() succeeded.
  const std::filesystem::path& path() const { return path_; }

 private:
  void write(const std::string& l);
  // Writes how often the last line came again, if it did.
  void endRepeats();
  void put(const std::string& l);

  bool verbose_;
  Terminal terminal_;
  std::FILE* file_ = nullptr;
  bool opened_ = false;  // open() was tried: nothing more is held
  std::filesystem::path path_;
  std::vector<std::string> held_;
  std::string last_;       // the last line the file took
  uint64_t repeats_ = 0;   // how often it came again since, not written yet
};

}  // namespace sw
