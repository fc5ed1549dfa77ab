#pragma once
// The window mode's main loop: opens the window, shows a first frame at once, boots the game,
// then runs fixed 1/60 s logic steps from the real clock and draws every display frame.
//
// Exit codes: 0 the player closed the window or the game asked to quit (or the screenshot was
// written); 1 the game could not start or the screenshot could not be written; 2 no display.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sw {
class Engine;
class AudioBackend;
}  // namespace sw

namespace sw::sdl {

struct WindowConfig {
  int width = 1600;
  int height = 900;
  std::string title = "Sunny Ward";
  /// When set: after the step at game time `screenshotAt` (seconds), the frame is written to
  /// this PNG file and the loop ends. Steps then run one per frame instead of by the clock,
  /// so the picture does not depend on how fast the machine is.
  std::string screenshot;
  double screenshotAt = 0;
  /// When set: the session's input is written to this file as a headless script (see
  /// SessionRecorder.h); downloads then arrive at fixed steps, as in the replay.
  std::filesystem::path record;
};

struct WindowHooks {
  /// Receives the window's audio backend before boot. The sound device itself opens after the
  /// first scene frame is shown; sounds started before then play once it is open, and with
  /// no device the game runs silently (see DeferredAudio.h).
  std::function<void(std::unique_ptr<AudioBackend>)> installAudio;
  /// Starts the game once the window shows; false with `error` set ends the loop (code 1).
  std::function<bool(std::string& error)> boot;
  /// Runs when the loop ends after a successful boot (closes the store).
  std::function<void()> shutdown;
};

/// Runs the window until it is closed; returns the exit code. Messages for the player (no
/// display, a failed start) go to standard error as one line each.
int runWindowLoop(Engine& engine, const WindowConfig& config, const WindowHooks& hooks);

}  // namespace sw::sdl
