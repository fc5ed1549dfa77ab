#pragma once
// A short fade into each new scene, so that a scene change is not a hard cut: the game area
// starts covered in the new scene's background colour and clears over kSeconds of real time.
// It is the window's own: the scenes' steps and timings do not change, and a screenshot run
// (a fixed clock) does not fade, so its picture is the game's.
#include <string>

#include "platform/core/Math.h"

struct SDL_Renderer;

namespace sw {
class Engine;
}

namespace sw::sdl {

struct GameViewport;

class SceneFade {
 public:
  static constexpr double kSeconds = 0.25;

  /// Notes the scene shown at `now` (seconds); a change after the first scene starts a fade.
  void track(Engine& engine, double now);
  /// How much the veil covers at `now`: 1 at the change, down to 0 after kSeconds.
  double strength(double now) const;
  /// Whether a frame must be drawn at `now`: while fading, and once after, to take the last
  /// faint veil off the screen.
  bool wantsFrame(double now) const { return strength(now) > 0 || veiled_; }
  /// Draws the veil over the game area, when it covers anything.
  void draw(SDL_Renderer* renderer, const GameViewport& vp, double now);

 private:
  std::string scene_;
  int index_ = -2;
  bool seen_ = false;
  double start_ = -1;
  Color colour_;
  bool veiled_ = false;  // the frame on screen carries a veil
};

}  // namespace sw::sdl
