#pragma once
// Text meshes as textures. Lines are rendered once per (text, pixel size) in white and
// tinted when drawn, so a text that fades or changes colour is not rendered again.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace sw::sdl {

/// How the lines of a text of several lines sit against each other.
enum class LineAlign { Left, Center, Right };

struct TextPicture {
  SDL_Texture* texture = nullptr;  // null: nothing to draw (no font, empty text)
  int width = 0;
  int height = 0;
  int pixelSize = 0;  // the size it was rendered at (large texts are capped)
};

class TextCache {
 public:
  using LogFn = std::function<void(std::string_view)>;

  TextCache(SDL_Renderer* renderer, LogFn log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The font file used: the first .ttf in `fontFolder` (the game's own fonts) if any, else
  /// the system's DejaVu Sans Bold. Returns false (and logs once) when neither opens.
  bool openFont(const std::filesystem::path& fontFolder);
  bool hasFont() const { return font_ != nullptr; }

  /// White text of `pixelSize` (the font's em in pixels); "\n" starts a new line, placed by
  /// `align`.
  const TextPicture& get(const std::string& text, int pixelSize, LineAlign align = LineAlign::Center);
  /// The width of one line with letters 1 unit high, from the font (an estimate without one).
  float measure(std::string_view line);
  /// Frees texts not drawn for a while once the cache grows (call once per frame).
  void endFrame();
  /// Drops every text texture (the renderer lost its textures).
  void clear();
  int size() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    TextPicture pic;
    uint64_t lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  LogFn log_;
  TTF_Font* font_ = nullptr;
  bool ttfStarted_ = false;
  bool reportedNoFont_ = false;
  int fontSize_ = 0;
  uint64_t frame_ = 0;
  std::unordered_map<std::string, Entry> entries_;  // key: size, alignment, '\x1f', text
  struct LineHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, float, LineHash, std::equal_to<>> measured_;  // widths at the measuring size
};

}  // namespace sw::sdl
