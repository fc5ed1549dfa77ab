#pragma once
// `--record FILE`: the window's session written as a headless script, so that
// `sunnyward --headless --script FILE` plays it again to the same trace.
//
// The script commands each take their own step (`down`, `move`, `up`, `back` one each; `type`
// none), so while recording the window's input goes to the game the same way: events wait in
// a queue and at most one pointer or back event reaches the game per logic step, its line
// written as it does. Steps without one become `frames N`. Pointer points go through the main
// camera to world units and back, as the runner aims them, so the game sees the very pixels a
// replay will give it.
//
// The file starts with the stored settings (`pref` lines) and a `scene` line for the scene
// the session is in; the window then loads that scene again in its first step, as the
// replay's `scene` line does. Every line goes to the file in one write as soon as it is
// known, so a crash loses at most the idle steps of the last second; the closing line that
// finish() writes tells a whole recording from a cut one.
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace sw {
class Engine;
}

namespace sw::sdl {

class SessionRecorder {
 public:
  /// Idle steps written as one `frames` line at the latest (a second of game time).
  static constexpr int kFramesPerLine = 60;

  /// Creates (or empties) `file`; null with `error` set when it cannot be written.
  static std::unique_ptr<SessionRecorder> open(const std::filesystem::path& file, std::string& error);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  /// After the boot, before the first step: writes the settings and the scene, and asks the
  /// engine for that scene again in the coming step.
  void begin(Engine& engine);

  // Input as the window reads it, in game screen pixels; it reaches the game in beforeStep.
  void pointerDown(Vec2 screen);
  void pointerMove(Vec2 screen);
  void pointerUp();
  void pressBack();
  void type(std::string_view text);

  /// Hands the game the input due in this step and writes its line; call before every step.
  void beforeStep(Engine& engine);
  /// Counts the step; call after every step.
  void afterStep();
  /// Notes the game area's size in pixels as a comment when it changes: the script cannot
  /// set it, and a replay matches only at the headless size.
  void gameArea(int width, int height);
  /// Writes the idle steps still counted and the closing line, and closes the file (when
  /// the session ends); nothing is written after it.
  void finish();

  bool writing() const { return fd_ >= 0; }
  const std::filesystem::path& file() const { return file_; }

  /// `text` as a script's quoted word, read back exactly by the runner.
  static std::string quote(std::string_view text);
  /// A world coordinate as the shortest decimal that reads back as the same float.
  static std::string coordinate(float value);

 private:
  enum class Kind { Down, Move, Up, Back, Type };
  struct Event {
    Kind kind;
    Vec2 screen;
    std::string text;
  };

  SessionRecorder(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
  void push(Event e);
  /// Writes the pointer command at `screen` and answers the pixels the runner will aim at.
  bool aim(Engine& engine, const char* word, Vec2 screen, Vec2& aimed);
  void flushFrames();
  void write(const std::string& line);

  int fd_ = -1;
  std::filesystem::path file_;
  Engine* engine_ = nullptr;  // for log lines, set by begin
  std::deque<Event> queue_;
  int idle_ = 0;               // steps counted since the last line
  bool commandStep_ = false;   // the coming step belongs to the line just written
  int areaW_ = 0, areaH_ = 0;  // the game area last noted
};

}  // namespace sw::sdl
