/*
 * Paints a picture pixel by pixel through a callback into an RGBA surface, encodes it in memory as
 * PNG or JPEG and hands back the file's bytes in a string, throwing when SDL or the encoder fails.
 */
#pragma once
// Picture files made in memory for tests, with SDL2_image's own encoders.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sw::testing {

/// RGBA of pixel (x, y), y from the top.
using PixelFn = std::function<uint32_t(int x, int y)>;

inline std::string encodePicture(int w, int h, const PixelFn& pixel, bool jpeg) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(SDL_GetError());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = pixel(x, y);
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = static_cast<uint8_t>(c >> 24);
      p[1] = static_cast<uint8_t>(c >> 16);
      p[2] = static_cast<uint8_t>(c >> 8);
      p[3] = static_cast<uint8_t>(c);
    }
  // The memory stream cannot grow, so the room is set beforehand: 5 bytes a pixel against 4 raw,
  // plus 4096 for headers; a 1 x 1 picture gets 4101.
  std::vector<char> buf(static_cast<size_t>(w) * static_cast<size_t>(h) * 5 + 4096);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
  const int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 90) : IMG_SavePNG_RW(s, rw, 0);
  // Asked before the close: the write position is the encoded length, which is less than the
  // buffer's.
  const Sint64 size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (rc != 0 || size <= 0) throw std::runtime_error("cannot encode a test picture");
  return std::string(buf.data(), static_cast<size_t>(size));
}

inline std::string makePng(int w, int h, uint32_t rgba = 0x2EA39BFF) {
  return encodePicture(w, h, [rgba](int, int) { return rgba; }, false);
}

}  // namespace sw::testing
