#pragma once
// Where the game is drawn inside the window. The game area keeps its aspect: 16:9 when the
// window is wider than tall, 9:16 when taller (portrait) and the scene has a portrait layout;
// a landscape scene in a tall window stays 16:9, letterboxed, so that all of it shows. The
// rest is letterbox or pillarbox bars. Window pixels have the origin at the top left; the game's screen pixels at the bottom
// left of the game area.
#include "platform/core/Math.h"

namespace sw {
struct Services;
}

namespace sw::sdl {

struct GameViewport {
  int x = 0, y = 0;  // top-left corner in window (renderer output) pixels
  int w = 1600, h = 900;
  bool portrait = false;
};

/// The largest 16:9 (or 9:16 when `outH > outW` and `portraitLayout`) area centred in an
/// output of this size. A zero-sized output (a minimised window) gives a 1 x 1 area.
GameViewport fitViewport(int outW, int outH, bool portraitLayout = true);

/// A window point (output pixels, origin top left) as a game screen point (origin bottom
/// left of the game area), clamped to the game area.
Vec2 toGameScreen(const GameViewport& vp, float windowX, float windowY);

/// A game screen point back to window output pixels (for drawing).
Vec2 toWindow(const GameViewport& vp, float screenX, float screenY);

/// Tells the game the size and orientation of its screen.
void publish(const GameViewport& vp, Services& services);

}  // namespace sw::sdl
