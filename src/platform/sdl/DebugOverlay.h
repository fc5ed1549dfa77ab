#pragma once
// The scene author's overlay (F1): every enabled box collider's world bounds, and the name of
// the object under the pointer (the one a press would pick).
#include <string>

#include "platform/sdl/Viewport.h"

struct SDL_Renderer;

namespace sw {
class Engine;
}

namespace sw::sdl {

class TextCache;

class DebugOverlay {
 public:
  void toggle() { on_ = !on_; }
  bool on() const { return on_; }

  /// Draws on top of the scene when on. Returns the number of colliders outlined.
  int draw(SDL_Renderer* renderer, Engine& engine, const GameViewport& vp, TextCache& texts);
  /// The label shown for the pointer: the picked object's name, or "(nothing)".
  static std::string pointerLabel(Engine& engine);

 private:
  bool on_ = false;
};

}  // namespace sw::sdl
