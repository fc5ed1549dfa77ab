#pragma once
// Shared pieces of the window tests: the fixture asset folder, a tone to play, reading pixels
// back, and where a world point of the fixture camera (orthographic size 5 at the origin)
// lands in a window.
// Temporary folders come from tests/support.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "../support/TempDir.h"
#include "platform/sdl/Viewport.h"

namespace sw::testing {

inline std::filesystem::path fixtureAssets() {
  return std::filesystem::path(SW_SOURCE_DIR) / "tests" / "window" / "fixtures" / "assets";
}

/// A mono 16-bit 22.05 kHz tone as a WAV file, `seconds` long.
inline void writeWav(const std::filesystem::path& file, double seconds) {
  const uint32_t rate = 22050;
  const auto samples = static_cast<uint32_t>(rate * seconds);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.06))));
}

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

inline bool near(Rgb a, Rgb b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

/// Pixels of a surface or a PNG file, as RGB.
class Image {
 public:
  explicit Image(const std::filesystem::path& png) {
    if (SDL_Surface* raw = IMG_Load(png.string().c_str())) adopt(raw);
  }
  explicit Image(SDL_Surface* borrowed) { adopt(SDL_ConvertSurfaceFormat(borrowed, SDL_PIXELFORMAT_RGBA32, 0), false); }
  ~Image() {
    if (s_) SDL_FreeSurface(s_);
  }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  bool ok() const { return s_ != nullptr; }
  int width() const { return s_ ? s_->w : 0; }
  int height() const { return s_ ? s_->h : 0; }
  Rgb at(int x, int y) const {
    if (!s_ || x < 0 || y < 0 || x >= s_->w || y >= s_->h) return {-1, -1, -1};
    const auto* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  /// Pixels within `tolerance` of `c` in the rectangle [x0, x1) x [y0, y1).
  int count(Rgb c, int x0, int y0, int x1, int y1, int tolerance = 40) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += near(at(x, y), c, tolerance) ? 1 : 0;
    return n;
  }

 private:
  void adopt(SDL_Surface* s, bool convert = true) {
    if (!s) return;
    if (convert) {
      s_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
    } else {
      s_ = s;
    }
  }
  SDL_Surface* s_ = nullptr;
};

/// Window pixel of a world point seen by a camera at (camX, camY) with this half height.
struct Projector {
  sdl::GameViewport vp;
  float stageHalfHeight = 5;  // the camera's orthographic size
  float camX = 0, camY = 0;
  /// Half the height shown: a landscape area narrower than 16:9 shows more height, so that
  /// the 16:9 stage fits across.
  float halfHeight() const {
    const bool narrow = !vp.portrait && vp.w >= vp.h && vp.w * 9 < vp.h * 16;
    return narrow ? stageHalfHeight * static_cast<float>(vp.h * 16) / static_cast<float>(vp.w * 9) : stageHalfHeight;
  }
  float pixelsPerUnit() const { return static_cast<float>(vp.h) / (2 * halfHeight()); }
  int x(float wx) const { return static_cast<int>(std::floor(vp.x + vp.w / 2.0f + (wx - camX) * pixelsPerUnit())); }
  int y(float wy) const { return static_cast<int>(std::floor(vp.y + vp.h / 2.0f - (wy - camY) * pixelsPerUnit())); }
};

}  // namespace sw::testing
