#pragma once
// Textures of pictures made at run time (downloaded pictures in the PictureStore), one per
// picture name. A texture is kept only while its picture is alive: once nothing shows the
// picture any more, the next sweep frees the texture too.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace sw {
struct StoredPicture;
}

namespace sw::sdl {

class StoredTextures {
 public:
  using LogFn = std::function<void(std::string_view)>;

  StoredTextures(SDL_Renderer* renderer, LogFn log);
  ~StoredTextures();
  StoredTextures(const StoredTextures&) = delete;
  StoredTextures& operator=(const StoredTextures&) = delete;

  /// The texture of `picture`, made on first use; null when the renderer cannot hold it
  /// (logged once per picture).
  SDL_Texture* get(const std::shared_ptr<const StoredPicture>& picture);
  /// Frees the textures of pictures that are gone (call once per frame).
  void sweep();
  /// Drops every texture (the renderer lost its textures).
  void clear();
  int size() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::weak_ptr<const StoredPicture> picture;
    SDL_Texture* texture = nullptr;
  };
  SDL_Renderer* renderer_;
  LogFn log_;
  std::unordered_map<std::string, Entry> entries_;  // by picture name; names are never reused
};

}  // namespace sw::sdl
