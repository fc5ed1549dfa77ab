#pragma once
// Where the game is drawn inside the window. A landscape window is filled whole when its shape
// is between 4:3 (tablets) and 21:9 (the longest phones); the camera shows the scene's 16:9
// stage in the middle and more of the room around it. Past those shapes the rest is bars. A
// tall window shows a landscape scene as a 16:9 strip, letterboxed, so that all of it shows,
// and a scene laid out for portrait as 9:16. Window pixels have the origin at the top left;
// the game's screen pixels at the bottom left of the game area.
#include "platform/core/Math.h"

#include "platform/core/Services.h"

namespace sw::sdl {

struct GameViewport {
  int x = 0, y = 0;  // top-left corner in window (renderer output) pixels
  int w = 1600, h = 900;
  bool portrait = false;
};

/// The narrowest and widest landscape shapes filled whole (width over height).
inline constexpr double kNarrowest = 4.0 / 3.0;
inline constexpr double kWidest = 21.0 / 9.0;

/// The game area in an output of this size, centred: the output itself for a landscape
/// output between kNarrowest and kWidest, else the largest area of the nearest of those
/// shapes; in a tall output 16:9, or 9:16 when `portraitLayout`. A zero-sized output (a
/// minimised window) gives a 1 x 1 area.
GameViewport fitViewport(int outW, int outH, bool portraitLayout = true);

/// A window point (output pixels, origin top left) as a game screen point (origin bottom
/// left of the game area), clamped to the game area.
Vec2 toGameScreen(const GameViewport& vp, float windowX, float windowY);

/// A game screen point back to window output pixels (for drawing).
Vec2 toWindow(const GameViewport& vp, float screenX, float screenY);

/// Tells the game the size and orientation of its screen.
void publish(const GameViewport& vp, Services& services);

/// Tells the game its safe area: `output` is how far a notch, rounded corners or a home bar
/// reach in from each edge of the whole output (pixels); what lies in the bars beside the
/// game area takes nothing from it.
void publishSafeArea(const GameViewport& vp, int outW, int outH, const Services::Insets& output, Services& services);

}  // namespace sw::sdl
