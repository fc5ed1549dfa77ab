#pragma once
// A landscape scene in a tall window or phone is letterboxed whole; a picture of a phone
// turning, in the bar below it, says how to see it big. It stays off the game area, so no
// touch of the game lands on it. The window and the script's pictures draw it alike.
#include <SDL.h>

#include "platform/sdl/Viewport.h"

namespace sw::sdl {

class PictureCache;

/// Draws the picture in the bar below a landscape game area in a tall output of `outW` x
/// `outH`; nothing when the output is wide, the scene is laid out for portrait, or the bar is
/// too low to hold it.
void drawTurnMe(SDL_Renderer* renderer, PictureCache& pictures, const GameViewport& vp, int outW, int outH);

}  // namespace sw::sdl
