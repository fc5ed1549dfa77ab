#pragma once
// The engine's event stream: log lines, caught errors, and what the game did to the outside
// (store writes, analytics events, links, sounds, ad calls, scene loads). The headless runner
// prints it as JSON lines; the window prints log and error lines on standard error.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sw {

class Trace {
 public:
  using Sink = std::function<void(const std::string& line)>;

  /// Where finished lines go; none set: lines are dropped (log and error lines still reach
  /// the diagnostic sink).
  void setSink(Sink sink) { sink_ = std::move(sink); }
  /// Where log and error texts go besides the trace (standard error in the window).
  void setDiagnosticSink(std::function<void(std::string_view kind, std::string_view text)> d) { diag_ = std::move(d); }
  void setClock(const double* time, const uint64_t* frame) {
    time_ = time;
    frame_ = frame;
  }

  /// One line: {"t":..,"frame":..,"kind":kind, ...fields}. Field order is kept as given.
  void emit(std::string_view kind, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
  void log(std::string_view text);
  void error(std::string_view text);
  bool hasSink() const { return static_cast<bool>(sink_); }

 private:
  Sink sink_;
  std::function<void(std::string_view, std::string_view)> diag_;
  const double* time_ = nullptr;
  const uint64_t* frame_ = nullptr;
};

}  // namespace sw
