/*
 * Draws texts with SDL_ttf into white textures and keeps them for later frames, and measures line
 * widths for fitting. Both jobs share one font whose size is switched as needed, with the current
 * size remembered to spare needless switches. A font has to be opened first; until then lookups
 * give an empty picture and widths are estimates. The end of each frame advances the clock by
 * which unused textures age.
 */
#include "platform/sdl/TextCache.h"

#include "platform/ui/TextFit.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

namespace sw::sdl {

namespace fs = std::filesystem;

// Debian's fonts-dejavu-core; free to use and redistribute.
static constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
static constexpr size_t kKeepTexts = 256;      // above this many, old texts are dropped
static constexpr uint64_t kKeepFrames = 120;   // ... when not drawn for two seconds
// A request for 800 is rendered at 512 and shares that entry; the picture's `pixelSize` tells the
// caller what to scale from.
static constexpr int kMaxPixelSize = 512;

TextCache::TextCache(SDL_Renderer* renderer, LogFn log) : renderer_(renderer), log_(std::move(log)) {}

// The textures belong to the renderer, so the cache must go before it does. The font has to be
// closed before TTF_Quit.
TextCache::~TextCache() {
  clear();
  if (font_) TTF_CloseFont(font_);
  if (ttfStarted_) TTF_Quit();
}

bool TextCache::openFont(const fs::path& fontFolder) {
  if (font_) return true;
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      log_(std::string("text: cannot start the font library: ") + TTF_GetError());
      return false;
    }
    ttfStarted_ = true;
  }
  std::vector<fs::path> candidates;
  std::error_code ec;
  if (!fontFolder.empty() && fs::is_directory(fontFolder, ec)) {
    for (const auto& e : fs::directory_iterator(fontFolder, ec))
      if (e.path().extension() == ".ttf") candidates.push_back(e.path());
    // Directory order is unspecified; sorting makes the same font win on each run. Later
    // candidates are tried only if earlier ones do not open.
    std::sort(candidates.begin(), candidates.end());
  }
  candidates.emplace_back(kSystemFont);
  for (const fs::path& p : candidates) {
    if ((font_ = TTF_OpenFont(p.string().c_str(), 32))) {
      fontSize_ = 32;
      return true;
    }
  }
  if (!reportedNoFont_) {
    reportedNoFont_ = true;
    log_(std::string("text: no font (install fonts-dejavu-core); texts are not drawn: ") + TTF_GetError());
  }
  return false;
}

// The reference stays good while other texts are added, but ends when endFrame or clear removes
// the entry.
const TextPicture& TextCache::get(const std::string& text, int pixelSize, LineAlign align) {
  static const TextPicture kNothing;
  if (!font_ || text.empty() || pixelSize < 1) return kNothing;
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  std::string key = std::to_string(pixelSize);
  // Relies on the order Left, Center, Right in LineAlign. Centred "Go" at size 24 gets the key
  // `24c`, the separator, then `Go`.
  key += "lcr"[static_cast<int>(align)];
  key += '\x1f';
  key += text;
  // The entry exists before rendering, so a text that fails keeps its null texture and is neither
  // retried nor logged again until the entry is dropped.
  auto [it, added] = entries_.try_emplace(std::move(key));
  it->second.lastUsed = frame_;
  if (!added) return it->second.pic;

  if (fontSize_ != pixelSize) {
    TTF_SetFontSize(font_, pixelSize);
    fontSize_ = pixelSize;
  }
  TTF_SetFontWrappedAlign(font_, align == LineAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                 : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_CENTER);
  // Wrapped with length 0 breaks at newlines only.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!s) {
    log_("text: cannot render \"" + text + "\": " + TTF_GetError());
    return it->second.pic;
  }
  TextPicture& pic = it->second.pic;
  pic.texture = SDL_CreateTextureFromSurface(renderer_, s);
  pic.width = s->w;
  pic.height = s->h;
  pic.pixelSize = pixelSize;
  SDL_FreeSurface(s);
  if (pic.texture) {
    SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(pic.texture, SDL_ScaleModeLinear);
  }
  return pic;
}

float TextCache::measure(std::string_view line) {
  if (!font_ || line.empty()) return estimateLineWidth(line);
  constexpr int kMeasureSize = 64;
  if (fontSize_ != kMeasureSize) {
    TTF_SetFontSize(font_, kMeasureSize);
    fontSize_ = kMeasureSize;
  }
  // Text is fitted again every frame; a line's width at the measuring size never changes.
  auto known = measured_.find(line);
  if (known != measured_.end()) return known->second;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, std::string(line).c_str(), &w, &h) != 0) return estimateLineWidth(line);
  // Scaled to letters 1 unit high: 160 pixels at size 64 make 2.5.
  const float width = static_cast<float>(w) / kMeasureSize;
  constexpr size_t kMostMeasured = 4096;
  // Emptying the whole map costs only new measurements, as widths are handed out by value.
  if (measured_.size() >= kMostMeasured) measured_.clear();
  measured_.emplace(std::string(line), width);
  return width;
}

// The font and the measured widths stay, since they do not depend on the renderer.
void TextCache::clear() {
  for (auto& [key, e] : entries_)
    if (e.pic.texture) SDL_DestroyTexture(e.pic.texture);
  entries_.clear();
}

void TextCache::endFrame() {
  ++frame_;
  if (entries_.size() <= kKeepTexts) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A text last used in frame 10 survives through frame 130 and goes at 131. Texts in recent use
    // stay even when they exceed kKeepTexts.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.pic.texture) SDL_DestroyTexture(it->second.pic.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sw::sdl
