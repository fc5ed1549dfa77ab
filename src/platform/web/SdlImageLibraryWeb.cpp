// In the browser SDL2_image is linked into the game, so the table the desktop fills by
// loading the library on first use points at the linked functions.
#include "platform/net/SdlImageLibrary.h"

namespace sw {

const SdlImageLibrary* SdlImageLibrary::load(std::string&) {
  static const SdlImageLibrary linked = [] {
    SdlImageLibrary t{&::IMG_Init,       &::IMG_LoadTyped_RW,        &::SDL_RWFromConstMem, &::SDL_GetError,
                      &::SDL_ConvertSurfaceFormat, &::SDL_FreeSurface, &::SDL_LockSurface,   &::SDL_UnlockSurface};
    t.init(IMG_INIT_PNG | IMG_INIT_JPG);
    return t;
  }();
  return &linked;
}

}  // namespace sw
