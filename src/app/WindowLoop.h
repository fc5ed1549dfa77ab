#pragma once
// The window mode's loop: opens the window, shows a first frame at once, boots the game, then
// runs fixed 1/60 s logic steps from the real clock and draws every display frame.
//
// The loop's body is one call, FrameLoop::frame(), so that two drivers can run it: the
// desktop's own loop (runWindowLoop) and, in the browser, the page's animation frames
// (FrameDriver.h), which must never be blocked.
//
// Exit codes: 0 the player closed the window or the game asked to quit (or the screenshot was
// written); 1 the game could not start or the screenshot could not be written; 2 no display.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/window/WindowBackend.h"

namespace sw {

class Engine;

struct WindowHooks {
  /// Receives the window's audio backend before boot. The sound device itself opens after the
  /// first scene frame is shown; sounds started before then play once it is open, and with
  /// no device the game runs silently.
  std::function<void(std::unique_ptr<AudioBackend>)> installAudio;
  /// Starts the game once the window shows; false with `error` set ends the loop (code 1).
  std::function<bool(std::string& error)> boot;
  /// Runs when the loop ends after a successful boot (closes the store).
  std::function<void()> shutdown;
};

class FrameLoop {
 public:
  FrameLoop(Engine& engine, std::unique_ptr<WindowBackend> window, WindowConfig config, WindowHooks hooks);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  /// Opens the window and boots the game. False when the loop is over before it began (see code()).
  bool start();
  /// One display frame: input, the logic steps due, drawing. False once the loop has ended.
  bool frame();
  /// Seconds the desktop driver may sleep before the next frame (0: go on at once).
  double idle() const;
  /// Sleeps that long, waking early for input.
  void rest();
  /// Ends the loop (once): the recording's last line, the game's shutdown, the closing log line.
  int finish();
  int code() const { return code_; }
  Engine& engine() { return engine_; }
  const WindowBackend& window() const { return *window_; }
  /// The safe area the page reports (output pixels from each edge); laid out at the next frame.
  void setSafeArea(const Services::Insets& outputPixels) { window_->setSafeArea(outputPixels); }

 private:
  bool begin();
  bool step();

  Engine& engine_;
  std::unique_ptr<WindowBackend> window_;
  WindowConfig config_;
  WindowHooks hooks_;
  bool fixedClock_ = false;
  bool booted_ = false;
  bool ended_ = false;
  bool finished_ = false;
  bool shotDue_ = false;
  bool shotTaken_ = false;
  bool firstSceneFrame_ = true;
  double firstFrameMs_ = -1;
  double interval_ = 0;
  double backlog_ = 0;
  double last_ = 0;
  double frameStart_ = 0;
  uint64_t frames_ = 0, drawnFrames_ = 0;
  int code_ = 0;
};

/// Runs the window until it is closed, the desktop way (a blocking loop); returns the exit
/// code. Messages for the player (no display, a failed start) go to standard error as one line each.
int runWindowLoop(std::unique_ptr<WindowBackend> window, Engine& engine, const WindowConfig& config,
                  const WindowHooks& hooks);

}  // namespace sw
