/*
 * Chooses an aspect ratio for the output, centres the largest rectangle of that shape in it, and
 * converts points between the two. The other functions take that rectangle from fitViewport: the
 * conversions flip y about its bottom edge, and the publishing ones copy its size and insets into
 * Services.
 */
#include "platform/sdl/Viewport.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Services.h"

namespace sw::sdl {

GameViewport fitViewport(int outW, int outH, bool portraitLayout) {
  GameViewport vp;
  outW = std::max(outW, 1);
  outH = std::max(outH, 1);
  vp.portrait = portraitLayout && outH > outW;
  const double shape = static_cast<double>(outW) / outH;  // width over height
  double aspect;
  if (vp.portrait) {
    aspect = 9.0 / 16.0;
  } else if (outH > outW) {
    aspect = 16.0 / 9.0;  // a landscape scene on a tall screen: the stage whole, letterboxed
  } else {
    aspect = std::clamp(shape, kNarrowest, kWidest);
  }
  // The side that runs out first is filled: a landscape scene in 900 x 1600 has shape 0.5625,
  // below 16/9, so w is 900, h is 506 and y is 547.
  if (shape >= aspect) {
    vp.h = outH;
    vp.w = std::clamp(static_cast<int>(std::lround(outH * aspect)), 1, outW);
  } else {
    vp.w = outW;
    vp.h = std::clamp(static_cast<int>(std::lround(outW / aspect)), 1, outH);
  }
  vp.x = (outW - vp.w) / 2;
  vp.y = (outH - vp.h) / 2;
  return vp;
}

Vec2 toGameScreen(const GameViewport& vp, float windowX, float windowY) {
  const float x = std::clamp(windowX - static_cast<float>(vp.x), 0.0f, static_cast<float>(vp.w));
  const float y = std::clamp(static_cast<float>(vp.y + vp.h) - windowY, 0.0f, static_cast<float>(vp.h));
  return {x, y};
}

Vec2 toWindow(const GameViewport& vp, float screenX, float screenY) {
  return {static_cast<float>(vp.x) + screenX, static_cast<float>(vp.y + vp.h) - screenY};
}

void publish(const GameViewport& vp, Services& services) {
  services.screenWidth = vp.w;
  services.screenHeight = vp.h;
  services.portrait = vp.portrait;
}

void publishSafeArea(const GameViewport& vp, int outW, int outH, const Services::Insets& output, Services& services) {
  const int right = std::max(outW, 1) - (vp.x + vp.w), bottom = std::max(outH, 1) - (vp.y + vp.h);
  Services::Insets& in = services.safeArea;
  // A 100-pixel inset over a 60-pixel bar leaves 40. The cap at half the size keeps opposite
  // insets from crossing.
  in.left = std::clamp(output.left - vp.x, 0, vp.w / 2);
  in.right = std::clamp(output.right - right, 0, vp.w / 2);
  in.top = std::clamp(output.top - vp.y, 0, vp.h / 2);
  in.bottom = std::clamp(output.bottom - bottom, 0, vp.h / 2);
}

}  // namespace sw::sdl
