/*
 * Resolves sprite names to SDL textures in two stages: setFolder() maps file stems to paths
 * without opening a picture, then get() or prefetch() decodes a file to a surface and uploads it
 * when it is first needed. Both finish in remember(), which records failures as well as successes
 * in loaded_, so a name is not tried again while its entry stands. Failed names share one
 * placeholder, itself made on first need. The cache owns the textures and destroys them in
 * release() and clear().
 */
#include "platform/sdl/PictureCache.h"

#include "platform/core/Threads.h"

#include <algorithm>
#include <future>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>
#include <system_error>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/SvgPicture.h"

namespace sw::sdl {

namespace fs = std::filesystem;

PictureCache::PictureCache(SDL_Renderer* renderer, LogFn log) : renderer_(renderer), log_(std::move(log)) {
  IMG_Init(IMG_INIT_PNG);  // here, once, not from the decoding threads
}

PictureCache::~PictureCache() { clear(); }

// Leaves loads_ running, so serials given before a folder change are not handed out again after
// it. Resetting placeholderReady_ makes the next missing name look for a placeholder in the new
// folder.
void PictureCache::clear() {
  for (auto& [name, pic] : loaded_)
    if (!pic.missing && pic.texture) SDL_DestroyTexture(pic.texture);
  loaded_.clear();
  if (placeholderReady_ && placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
  placeholder_ = {};
  placeholderReady_ = false;
}

static bool isPictureFile(const fs::path& p) {
  std::string ext = p.extension().string();
  // Only the extension is folded, so Hero.PNG is accepted but its name stays "Hero". tolower needs
  // a non-negative value, hence unsigned char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg" || ext == ".png";
}

void PictureCache::setFolder(const fs::path& artFolder) {
  clear();
  files_.clear();
  folder_ = artFolder;
  std::error_code ec;
  if (!fs::is_directory(artFolder, ec)) {
    log_("picture: no art folder at " + artFolder.string() + "; every picture draws the placeholder");
    return;
  }
  // Sorted, so that which of two same-named files wins does not depend on the file system.
  std::vector<fs::path> found;
  // The error_code overloads keep file system errors from throwing. A successful increment clears
  // ec, so a failed is_regular_file() skips just that entry, while a failed increment ends the
  // walk and keeps what was found so far.
  for (auto it = fs::recursive_directory_iterator(artFolder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && isPictureFile(it->path())) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  for (const fs::path& p : found) {
    const std::string stem = p.stem().string();
    // emplace leaves an existing entry alone: with a/hero.png and b/hero.svg, "hero" stays on
    // a/hero.png, which sorts first.
    auto [it, added] = files_.emplace(stem, p);
    if (!added)
      log_("picture: two pictures named \"" + stem + "\" (" + fs::relative(it->second, artFolder, ec).string() +
           ", " + fs::relative(p, artFolder, ec).string() + "); using the first");
  }
}

SDL_Texture* PictureCache::loadFile(const fs::path& file, int& w, int& h, std::string& error) {
  SDL_Surface* surface = decodePicture(file, error);
  return surface ? toTexture(surface, w, h, error) : nullptr;
}

// Takes ownership of the surface and frees it whether or not the upload works, so callers must not
// touch it afterwards. The size is read before the free.
SDL_Texture* PictureCache::toTexture(SDL_Surface* surface, int& w, int& h, std::string& error) {
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  w = surface->w;
  h = surface->h;
  SDL_FreeSurface(surface);
  if (!tex) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

const Picture& PictureCache::placeholder() {
  if (placeholderReady_) return placeholder_;
  // Set before the attempt so that a failure also counts as done: later missing names neither
  // reread the file nor log again until clear().
  placeholderReady_ = true;
  if (auto it = files_.find("placeholder"); it != files_.end()) {
    std::string error;
    int w = 0, h = 0;
    if (SDL_Texture* tex = loadFile(it->second, w, h, error)) {
      // This texture is separate from the one get("placeholder") would put in loaded_, so
      // release() can free that one without affecting this.
      placeholder_ = {tex, w, h, true, ++loads_};
      return placeholder_;
    }
    log_("picture: cannot read the placeholder picture: " + error);
  }
  // Nothing to stand in for a missing picture: draw a magenta checker so it still shows.
  constexpr int kCells = 4, kCell = 25;
  // 4 cells of 25 pixels make a 100 by 100 picture.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kCells * kCell, kCells * kCell, 32, SDL_PIXELFORMAT_RGBA32);
  if (s) {
    for (int cy = 0; cy < kCells; ++cy)
      for (int cx = 0; cx < kCells; ++cx) {
        const SDL_Rect cell{cx * kCell, cy * kCell, kCell, kCell};
        // Cell (0,0) sums to 0 and is magenta, (1,0) sums to 1 and is dark, so neighbours
        // alternate.
        const bool magenta = (cx + cy) % 2 == 0;
        SDL_FillRect(s, &cell, magenta ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 40, 0, 40, 255));
      }
    placeholder_.texture = SDL_CreateTextureFromSurface(renderer_, s);
    placeholder_.width = s->w;
    placeholder_.height = s->h;
    SDL_FreeSurface(s);
    if (placeholder_.texture) {
      SDL_SetTextureBlendMode(placeholder_.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(placeholder_.texture, SDL_ScaleModeNearest);
    }
  }
  placeholder_.missing = true;
  placeholder_.serial = ++loads_;
  return placeholder_;
}

// The name must not be in loaded_ yet: emplace would keep the old entry and the new texture would
// leak. Both callers check first. The returned reference survives later insertions, since
// unordered_map does not move its elements, but not the entry's removal.
const Picture& PictureCache::remember(const std::string& name, SDL_Texture* texture, int w, int h,
                                      const std::string& why) {
  if (texture) return loaded_.emplace(name, Picture{texture, w, h, false, ++loads_}).first->second;
  // Remembered as missing, so the folder is not searched and the line not logged again.
  loaded_.emplace(name, Picture{nullptr, 0, 0, true});
  log_("picture: " + why + "; drawing the placeholder");
  return placeholder();
}

// References that get() returned for freed pictures dangle after this. The shared placeholder is
// not in loaded_, so it stays.
int PictureCache::release(const std::unordered_set<std::string_view>& inUse) {
  int freed = 0;
  for (auto it = loaded_.begin(); it != loaded_.end();) {
    if (!it->second.missing && !inUse.count(it->first)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = loaded_.erase(it);
      ++freed;
    } else {
      ++it;
    }
  }
  return freed;
}

const Picture& PictureCache::get(const std::string& name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.missing ? placeholder() : it->second;
  auto f = files_.find(name);
  if (f == files_.end()) return remember(name, nullptr, 0, 0, "no picture named \"" + name + "\"");
  int w = 0, h = 0;
  std::string error;
  SDL_Texture* tex = loadFile(f->second, w, h, error);
  return remember(name, tex, w, h, "cannot read " + f->second.filename().string() + ": " + error);
}

void PictureCache::prefetch(const std::vector<const std::string*>& names) {
  struct Job {
    const std::string* name;
    const fs::path* file;
    std::future<std::pair<SDL_Surface*, std::string>> decoded;
  };
  std::vector<Job> jobs;
  // Compares text, not pointers, so "hero", "hero", "tree" give two jobs. A duplicate would be
  // decoded twice and break remember()'s precondition. The views point into the caller's strings,
  // which must outlive the call.
  std::unordered_set<std::string_view> seen;
  for (const std::string* n : names) {
    if (loaded_.count(*n) || !seen.insert(*n).second) continue;
    // Names without a file are left for get(), which logs them if they are drawn.
    if (auto f = files_.find(*n); f != files_.end()) jobs.push_back({n, &f->second, {}});
  }
  if (jobs.size() < 2 || !kHaveThreads) return;  // get() will do
  // Decoding touches no shared state (SDL's error text is per thread); textures are made
  // here on the renderer's thread.
  const size_t width = std::max(2u, std::thread::hardware_concurrency());
  // Works in batches to bound the threads and decoded surfaces alive at once: 10 jobs at width 4
  // run as 0-3, 4-7 and 8-9.
  for (size_t first = 0; first < jobs.size(); first += width) {
    const size_t end = std::min(jobs.size(), first + width);
    for (size_t i = first; i < end; ++i)
      jobs[i].decoded = std::async(std::launch::async, [file = *jobs[i].file] {
        std::string error;
        SDL_Surface* s = decodePicture(file, error);
        auto result = std::make_pair(s, error);
        SDL_TLSCleanup();  // SDL keeps the error text per thread and frees it only for its own threads
        return result;
      });
    // Waits in job order, so serials and log lines follow the request order whichever decode
    // finishes first.
    for (size_t i = first; i < end; ++i) {
      auto [surface, error] = jobs[i].decoded.get();
      int w = 0, h = 0;
      SDL_Texture* tex = surface ? toTexture(surface, w, h, error) : nullptr;
      remember(*jobs[i].name, tex, w, h, "cannot read " + jobs[i].file->filename().string() + ": " + error);
    }
  }
}

}  // namespace sw::sdl
