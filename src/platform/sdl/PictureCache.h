#pragma once
// The sprite collection: pictures by name, flat by file stem over the art folder (SVG drawn
// by SDL_image's nanosvg, or PNG). A picture is loaded the first time it is drawn and kept
// as a texture until release() says nothing uses it any more; drawn again, it is loaded
// again. A name with no picture gives the placeholder ("placeholder" in the collection, or a
// drawn magenta checker) and one log line per name.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace sw::sdl {

struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0;   // picture pixels, the size the sprite's pixelsPerUnit applies to
  int height = 0;
  bool missing = false;  // the placeholder stands in for the named picture
  uint64_t serial = 0;   // tells loads apart: a picture loaded again may sit at a freed one's address
};

class PictureCache {
 public:
  using LogFn = std::function<void(std::string_view)>;

  /// Textures are made for `renderer`, which must outlive the cache.
  PictureCache(SDL_Renderer* renderer, LogFn log);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  /// Indexes the art folder (recursively) and drops every loaded texture. A missing folder
  /// is logged; every name then draws the placeholder.
  void setFolder(const std::filesystem::path& artFolder);
  const std::filesystem::path& folder() const { return folder_; }

  /// The picture for a sprite name; never null. A missing or unreadable one gives the
  /// placeholder with `missing` set, and logs once per name.
  const Picture& get(const std::string& name);
  /// Loads every named picture not tried yet, decoding the files on several threads (a new
  /// scene's pictures arrive together, and an SVG takes milliseconds to draw).
  void prefetch(const std::vector<const std::string*>& names);
  /// True when get() would not touch the disk for this name.
  bool tried(const std::string& name) const { return loaded_.count(name) != 0; }
  /// True when the folder holds a picture of this name (loaded or not).
  bool has(const std::string& name) const { return files_.count(name) != 0; }
  int loadedCount() const { return static_cast<int>(loaded_.size()); }
  /// Frees the textures of loaded pictures whose names are not in `inUse`; returns how many.
  /// Names known to have no picture stay known, so their log line is not written again.
  int release(const std::unordered_set<std::string_view>& inUse);

 private:
  SDL_Texture* loadFile(const std::filesystem::path& file, int& w, int& h, std::string& error);
  SDL_Texture* toTexture(SDL_Surface* surface, int& w, int& h, std::string& error);
  const Picture& remember(const std::string& name, SDL_Texture* texture, int w, int h, const std::string& why);
  const Picture& placeholder();
  void clear();

  SDL_Renderer* renderer_;
  LogFn log_;
  std::filesystem::path folder_;
  std::unordered_map<std::string, std::filesystem::path> files_;  // stem -> file
  std::unordered_map<std::string, Picture> loaded_;                // name -> texture or placeholder
  Picture placeholder_;
  bool placeholderReady_ = false;
  uint64_t loads_ = 0;
};

}  // namespace sw::sdl
