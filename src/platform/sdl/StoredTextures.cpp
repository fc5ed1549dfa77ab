/*
 * Keeps one SDL texture per picture name, uploading the pixels on the first request and answering
 * from the map afterwards. Each entry watches its picture through a weak pointer, which tells
 * sweep when the last owner has let go. The renderer must outlive this object, because the
 * destructor still destroys textures.
 */
#include "platform/sdl/StoredTextures.h"

#include <SDL.h>

#include "platform/ui/PictureStore.h"

namespace sw::sdl {

StoredTextures::StoredTextures(SDL_Renderer* renderer, LogFn log) : renderer_(renderer), log_(std::move(log)) {
  if (!log_) log_ = [](std::string_view) {};
}

StoredTextures::~StoredTextures() { clear(); }

SDL_Texture* StoredTextures::get(const std::shared_ptr<const StoredPicture>& picture) {
  if (!picture) return nullptr;
  // The entry goes in before the pixels are checked, so a picture that fails keeps a null texture
  // and is neither retried nor logged again until sweep or clear removes it.
  auto [it, added] = entries_.try_emplace(picture->name);
  if (!added) return it->second.texture;
  it->second.picture = picture;
  const StoredPicture& p = *picture;
  if (p.width < 1 || p.height < 1 || p.rgba.size() < static_cast<size_t>(p.width) * p.height * 4) {
    log_("window: picture " + p.name + " has no pixels; not drawn");
    return nullptr;
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
  if (t && SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4) != 0) {
    SDL_DestroyTexture(t);
    t = nullptr;
  }
  if (!t) {
    log_("window: cannot make a texture of picture " + p.name + " (" + std::to_string(p.width) + " x " +
         std::to_string(p.height) + "): " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  it->second.texture = t;
  return t;
}

void StoredTextures::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.picture.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void StoredTextures::clear() {
  for (auto& [name, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  entries_.clear();
}

}  // namespace sw::sdl
