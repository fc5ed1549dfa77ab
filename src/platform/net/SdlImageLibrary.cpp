/*
 * Looks up SDL2_image and SDL2 functions by name in one shared library and fills the table that
 * the rest of the program calls through.
 */
#include "platform/net/SdlImageLibrary.h"

#include "platform/net/SharedLibrary.h"

namespace sw {

namespace {

std::string fill(SdlImageLibrary& t) {
  std::string error;
  // SDL's own functions are found through SDL2_image, which links it.
  SharedLibrary lib("libSDL2_image-2.0.so.0");
  // The chain stops at the first failure, so error describes that one.
  const bool found = lib.open(error) && lib.bind(t.init, "IMG_Init", error) &&
                     lib.bind(t.loadTyped, "IMG_LoadTyped_RW", error) &&
                     lib.bind(t.rwFromConstMem, "SDL_RWFromConstMem", error) &&
                     lib.bind(t.getError, "SDL_GetError", error) &&
                     lib.bind(t.convertSurfaceFormat, "SDL_ConvertSurfaceFormat", error) &&
                     lib.bind(t.freeSurface, "SDL_FreeSurface", error) &&
                     lib.bind(t.lockSurface, "SDL_LockSurface", error) &&
                     lib.bind(t.unlockSurface, "SDL_UnlockSurface", error);
  if (!found) return error;
  // Needed before lib goes out of scope: its destructor would otherwise close the library and
  // leave the bound pointers dangling.
  lib.keep();
  t.init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
  return error;
}

}  // namespace

const SdlImageLibrary* SdlImageLibrary::load(std::string& error) { return loadOnce<SdlImageLibrary, fill>(error); }

}  // namespace sw
