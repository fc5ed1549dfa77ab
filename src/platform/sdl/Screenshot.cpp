/*
 * Copies the renderer's pixels into a temporary surface and saves that as a PNG, with the reason
 * for a failure left in the caller's string.
 */
#include "platform/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

namespace sw::sdl {

bool saveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    error = std::string("no picture to read: ") + SDL_GetError();
    return false;
  }
  // Opaque RGB: the window has no transparency, and blended sprites must not leave holes.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  // The null rectangle reads the whole target, and the surface's own pitch is passed because its
  // rows may be padded beyond w * 3 bytes.
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
  if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
  if (ok && IMG_SavePNG(s, file.string().c_str()) != 0) {
    ok = false;
    error = "cannot write " + file.string() + ": " + IMG_GetError();
  }
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace sw::sdl
