#pragma once
// What the window loop needs of a window: open it, feed its input to the game, draw and present
// the scene, sound, and a clock. The SDL window (platform/sdl/SdlWindow.h) is the one backend,
// on the desktop and in the browser alike; the loop itself (app/WindowLoop.h) knows no SDL.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Services.h"

namespace sw {

class AudioBackend;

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
  /// sdl/SessionRecorder.h); downloads then arrive at fixed steps, as in the replay.
  std::filesystem::path record;
};

class WindowBackend {
 public:
  enum class Drawn { Same, Presented, ShotFailed };

  virtual ~WindowBackend() = default;

  /// Opens the recording named in the config, if any: checked before anything shows, since a
  /// recording that cannot be written is no session to play.
  virtual bool openRecording(const WindowConfig& config, std::string& error) = 0;
  /// Opens the window and presents a first frame of whatever the scene holds yet.
  virtual bool open(const WindowConfig& config, std::string& error) = 0;
  /// The sound backend the game plays through. Its device opens on openSound(); sounds asked
  /// for before then play once it is open.
  virtual std::unique_ptr<AudioBackend> makeAudio() = 0;
  /// Opens the sound device (once; later calls do nothing). False when none could be opened.
  virtual bool openSound() = 0;
  virtual bool soundOpened() const = 0;
  /// The game has booted: its pictures and fonts are under `assetRoot`, the recording starts.
  virtual void booted(const std::filesystem::path& assetRoot) = 0;

  /// Hands every waiting input event to the game. False when the player closed the window.
  virtual bool pollEvents() = 0;
  /// Tells the game the size and shape of its screen for this frame.
  virtual void layout() = 0;
  /// Around each logic step, for the recording.
  virtual void beforeStep() = 0;
  virtual void afterStep() = 0;
  /// Draws the scene when it looks different from the frame on screen, or `force`; writes the
  /// frame to `screenshot` as well when that is not empty.
  virtual Drawn draw(double now, bool force, const std::string& screenshot, std::string& error) = 0;
  /// The recording's last line; the window closes with the backend.
  virtual void finish() = 0;

  /// Seconds on a monotonic clock.
  virtual double now() const = 0;
  /// The display's frame interval in seconds.
  virtual double frameInterval() const = 0;
  /// A minimised or hidden window, whose frames nobody sees.
  virtual bool hidden() const = 0;
  /// Sleeps up to `seconds`, waking early for input.
  virtual void waitForInput(double seconds) = 0;
  /// The renderer's name for the log, with "with vsync" where it has it.
  virtual std::string describe() const = 0;
  /// A game screen point (origin bottom left of the game area) in window coordinates: the
  /// units the window's own pointer events come in (CSS pixels in the browser).
  virtual void screenToWindow(float screenX, float screenY, float& windowX, float& windowY) const = 0;
  /// How far a phone's notch, rounded corners or home bar reach in from each edge of the
  /// output (pixels), as the browser reports it; the game hears of it at the next layout.
  virtual void setSafeArea(const Services::Insets& outputPixels) = 0;
};

}  // namespace sw
