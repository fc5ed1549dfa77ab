#pragma once
// SDL2_image (with the SDL2 surfaces it brings), loaded on the first picture decoded rather
// than when the game starts: a run that shows no downloaded picture never loads them.
#include <string>

#include <SDL.h>
#include <SDL_image.h>

namespace sw {

struct SdlImageLibrary {
  decltype(&::IMG_Init) init;
  decltype(&::IMG_LoadTyped_RW) loadTyped;
  decltype(&::SDL_RWFromConstMem) rwFromConstMem;
  decltype(&::SDL_GetError) getError;
  decltype(&::SDL_ConvertSurfaceFormat) convertSurfaceFormat;
  decltype(&::SDL_FreeSurface) freeSurface;
  decltype(&::SDL_LockSurface) lockSurface;
  decltype(&::SDL_UnlockSurface) unlockSurface;

  /// The library, loaded and initialised for PNG, JPEG and WebP on the first call from any
  /// thread; null with `error` saying which library could not be loaded and why.
  static const SdlImageLibrary* load(std::string& error);
};

}  // namespace sw
