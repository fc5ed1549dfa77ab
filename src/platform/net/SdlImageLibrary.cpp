#include "platform/net/SdlImageLibrary.h"

#include "platform/net/SharedLibrary.h"

namespace sw {

namespace {

struct Loaded {
  SdlImageLibrary table{};
  std::string error;
};

Loaded loadOnce() {
  Loaded l;
  // SDL's own functions are found through SDL2_image, which links it.
  SharedLibrary lib("libSDL2_image-2.0.so.0");
  SdlImageLibrary& t = l.table;
  const bool found = lib.open(l.error) && lib.bind(t.init, "IMG_Init", l.error) &&
                     lib.bind(t.loadTyped, "IMG_LoadTyped_RW", l.error) &&
                     lib.bind(t.rwFromConstMem, "SDL_RWFromConstMem", l.error) &&
                     lib.bind(t.getError, "SDL_GetError", l.error) &&
                     lib.bind(t.convertSurfaceFormat, "SDL_ConvertSurfaceFormat", l.error) &&
                     lib.bind(t.freeSurface, "SDL_FreeSurface", l.error) &&
                     lib.bind(t.lockSurface, "SDL_LockSurface", l.error) &&
                     lib.bind(t.unlockSurface, "SDL_UnlockSurface", l.error);
  if (!found) return l;
  lib.keep();
  t.init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
  return l;
}

}  // namespace

const SdlImageLibrary* SdlImageLibrary::load(std::string& error) {
  static const Loaded loaded = loadOnce();
  if (!loaded.error.empty()) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.table;
}

}  // namespace sw
