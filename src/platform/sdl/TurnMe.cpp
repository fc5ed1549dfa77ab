/*
 * Scales the "turn_me" picture to fit the free bar under the game area and centres it there, or
 * draws nothing when a check fails.
 */
#include "platform/sdl/TurnMe.h"

#include <algorithm>

#include "platform/sdl/PictureCache.h"

namespace sw::sdl {

void drawTurnMe(SDL_Renderer* renderer, PictureCache& pictures, const GameViewport& vp, int outW, int outH) {
  if (vp.portrait || outH <= outW) return;
  const int bar = outH - (vp.y + vp.h);
  const Picture& turn = pictures.get("turn_me");
  if (!turn.texture || turn.missing || bar < 40 || turn.width <= 0 || turn.height <= 0) return;
  // The tighter limit wins: with outW 1000, bar 400 and a 500 x 500 picture, min(0.56, 1.2) gives
  // 0.56.
  const float scale = std::min(0.7f * static_cast<float>(bar) / static_cast<float>(turn.height),
                               0.6f * static_cast<float>(outW) / static_cast<float>(turn.width));
  const SDL_FRect where{(static_cast<float>(outW) - turn.width * scale) / 2,
                        static_cast<float>(vp.y + vp.h) + (static_cast<float>(bar) - turn.height * scale) / 2,
                        turn.width * scale, turn.height * scale};
  SDL_RenderCopyF(renderer, turn.texture, nullptr, &where);
}

}  // namespace sw::sdl
