#pragma once
// The monkey: plays a seeded stream of random events over the game, checking after each one
// that nothing is broken, and shrinks a failing stream to a short script that reproduces it.
//
// Every event is a few lines of the runner's own script language (tap, drag, rub, down/up,
// back, wait), run through a ScriptRunner, so a printed reproduction replays unchanged with
// `--headless --script`. Most events aim at what can react (enabled colliders on screen:
// buttons, tools, zones); some land anywhere, press the back key, close a pop-up or wait.
//
// The same seed on the same build and assets gives the same events and the same result;
// nothing here reads the wall clock except the resident-memory check and the speed figure.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/headless/ScriptParser.h"

namespace sw {
class Engine;
}

namespace sw::headless {

/// A stored integer the game must keep within bounds whenever it is present.
struct StoredRule {
  std::string key;
  std::function<bool(int)> allowed;
  std::string expected;  // for the failure message: "1 to 32"
};

struct MonkeyOptions {
  uint64_t seed = 1;
  int events = 500;
  std::string firstScene;  // for the replay line of a reproduction; empty: build index 0
  /// More options of the game for that line ("--assets", "DIR"); values are quoted there.
  std::vector<std::string> replayOptions;
  /// Seconds of game time spent on input (waits do not count) with no reaction at all
  /// before a scene counts as stuck.
  double stuckSeconds = 30;
  /// Live objects in the engine, and resident memory of the process (less what the monkey's
  /// own lists of events hold), before memory counts as unbounded.
  int maxObjects = 20000;
  long maxResidentMb = 1024;
  std::vector<StoredRule> stored;
  /// Lines run before the first step of every game, kept in every reproduction: what the
  /// scene expects to be set when a player arrives (see setupLines).
  std::vector<std::string> setup;
  /// Replays spent on shrinking a failure.
  int shrinkRuns = 300;
};

/// One event: the script lines it is made of.
struct MonkeyEvent {
  std::vector<std::string> lines;
};

/// Events as played, kept deflated: a long run's list stays a few megabytes (a million events
/// took 125 MB as plain lines), so the monkey's memory check sees the game, not the list.
class EventLog {
 public:
  EventLog();
  ~EventLog();
  EventLog(EventLog&&) noexcept;
  EventLog& operator=(EventLog&&) noexcept;

  void add(const MonkeyEvent& event);
  void clear();
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  /// Memory this holds: the deflated text and the deflater's own state.
  size_t bytes() const;
  /// Every event added, in order (inflated for the caller).
  std::vector<MonkeyEvent> events() const;

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
  size_t count_ = 0;
};

struct MonkeyFailure {
  std::string invariant;  // "error", "stored", "stuck", "memory", "command"
  std::string detail;     // what broke, as the message says it
  /// What a reproduction must show again: the invariant and its key (the error text, the
  /// stored key), not the time it happened at.
  std::string signature;
};

struct MonkeyResult {
  bool failed = false;
  int quits = 0;                 // times the game asked to quit and was started afresh
  int eventsRun = 0;             // events played before the end or the failure
  int sessionEvents = 0;         // of them, since the game last started
  long long steps = 0;           // engine steps of the played run
  double seconds = 0;            // wall-clock seconds of the played run (not of shrinking)
  std::vector<std::string> scenes;  // scenes reached, in the order first reached
  int peakObjects = 0;              // most live objects after an event
  long peakResidentMb = 0;          // most resident memory after an event
  MonkeyFailure failure;
  int failedAt = 0;              // 1-based event that broke an invariant in the played run
  EventLog played;                        // every event of the played run, in order
  std::vector<MonkeyEvent> reproduction;  // the shrunk events that still fail
  int shrinkRunsUsed = 0;
  bool reproduced = false;       // a replay of the played events broke the same check again
  std::string error;             // the game could not start: nothing was played
};

/// A fresh, empty folder for one game's stored data; gone with everything in it when the
/// object goes. `path()` is empty when the folder could not be made.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// The leading lines of a walkthrough that set state without running a step (`session`,
/// `pref`, `remote`, `online`, `offline`): how a scene started on its own expects to be set.
std::vector<std::string> setupLines(std::string_view walkthrough);

class Monkey {
 public:
  using Play = std::function<void(Engine&)>;
  /// Starts a fresh game (an empty data folder, the first scene) with `sink` as its trace
  /// sink set before it boots, runs `play` on its engine and shuts it down. False with
  /// `error` set when the game cannot start.
  using Launcher = std::function<bool(const Trace::Sink& sink, const Play& play, std::string& error)>;

  Monkey(MonkeyOptions options, Launcher launch);

  /// Plays the events; on a failure shrinks them to a reproduction. A game that quits is
  /// started again on a fresh data folder, and the count of events goes on.
  MonkeyResult run();

  /// The reproduction as a script: comment lines naming seed, failure and how to replay it,
  /// then the events' lines.
  std::string script(const MonkeyResult& result) const;

  /// Plays exactly `events` on a fresh game, checking after each; answers the first failure
  /// (invariant empty when none) and, in `failedAt`, its 1-based event.
  MonkeyFailure replay(const std::vector<MonkeyEvent>& events, int& failedAt, std::string& error) const;

  /// A word for a script: quoted, with the runner's escapes.
  static std::string quote(const std::string& text);

 private:
  MonkeyOptions options_;
  Launcher launch_;
};

}  // namespace sw::headless
