/*
 * Turns a picture file into an SDL surface that the caller owns. Files other than SVG go straight
 * to SDL_image. SVG text is read whole and, when its root element allows an exact cut and the
 * picture is large enough, rewritten as several documents that each show one strip. The strips are
 * rasterised on their own threads and copied in order into one surface. A document that cannot be
 * cut, or whose strips fail, is rasterised in one piece.
 */
#include "platform/sdl/SvgPicture.h"

#include "platform/core/Threads.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

namespace sw::sdl {

namespace fs = std::filesystem;

namespace {

// Below this many pixels a band's own parsing costs more than the threads save.
constexpr long kBandPixels = 400'000;
// Limits the cut by height: 200 rows allow 200 / 64 = 3 bands. Under 128 rows at most one is left,
// which bandsOf refuses, so the picture is drawn whole.
constexpr int kMinBandRows = 64;
constexpr int kMaxBands = 8;

// The whitespace required before the name keeps `width` from matching inside `stroke-width`.
// `name` enters the pattern unescaped, so it must hold no regex characters.
std::optional<std::string> attribute(const std::string& tag, const char* name) {
  const std::regex re(std::string("\\s") + name + "\\s*=\\s*(\"([^\"]*)\"|'([^']*)')");
  std::smatch m;
  if (!std::regex_search(tag, m, re)) return std::nullopt;
  return m[2].matched ? m[2].str() : m[3].str();
}

// Accepts `640` and `640px`. Another unit, as in `50%` or `10em`, leaves a rest and gives nothing,
// because the size in pixels would then depend on more than this tag.
std::optional<double> number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc()) return std::nullopt;
  std::string_view rest(end, static_cast<size_t>(text.data() + text.size() - end));
  if (rest == "px") rest = {};
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (!rest.empty()) return std::nullopt;
  return v;
}

std::string decimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// The stream reads `text` in place, so the text must outlive the call. IMG_LoadSVG_RW leaves the
// stream open, hence the close here.
SDL_Surface* rasterise(const std::string& text, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) error = IMG_GetError();
  return s;
}

// The root element of an SVG document that can be cut into bands: its place in the text,
// its whole-pixel size and its view box.
struct Root {
  // Offsets of `<svg` and of the `>` that ends the tag; `tag` holds what lies between, without the
  // `>`.
  size_t open = 0, close = 0;
  std::string tag;
  double width = 0;
  int rows = 0;
  // x, y, width and height in drawing units.
  double box[4] = {};
};

std::optional<Root> bandableRoot(const std::string& text) {
  Root r;
  r.open = text.find("<svg");
  if (r.open == std::string::npos) return std::nullopt;
  r.close = text.find('>', r.open);
  if (r.close == std::string::npos) return std::nullopt;
  r.tag = text.substr(r.open, r.close - r.open);
  if (attribute(r.tag, "preserveAspectRatio")) return std::nullopt;
  const auto w = attribute(r.tag, "width"), h = attribute(r.tag, "height");
  if (!w || !h) return std::nullopt;
  const auto width = number(*w), height = number(*h);
  // Whole pixels only: bands then meet exactly on pixel rows.
  if (!width || !height || *width <= 0 || *height < 1 || *height != std::floor(*height)) return std::nullopt;
  r.width = *width;
  r.rows = static_cast<int>(*height);
  // Without a viewBox one drawing unit is one pixel, counted from 0, 0.
  r.box[2] = *width;
  r.box[3] = *height;
  if (const auto view = attribute(r.tag, "viewBox")) {
    std::string cleaned = *view;
    std::replace(cleaned.begin(), cleaned.end(), ',', ' ');
    std::istringstream in(cleaned);
    for (double& v : r.box)
      if (!(in >> v)) return std::nullopt;
    if (r.box[2] <= 0 || r.box[3] <= 0) return std::nullopt;
    // Both axes must scale alike, or the renderer would fit and centre each band by itself and the
    // seams would not meet. 1920 x 1080 pixels on a 960 x 540 box gives 2 and 2 and passes; on a
    // 960 x 600 box it gives 2 and 1.8 and is refused.
    const double sx = *width / r.box[2], sy = *height / r.box[3];
    if (std::fabs(sx - sy) > 1e-9 * std::max(sx, sy)) return std::nullopt;  // a stretched drawing
  }
  return r;
}

std::vector<std::string> bandsOf(const std::string& text, const Root& r, int count, std::vector<int>& heights) {
  heights.clear();
  if (count < 2 || r.rows < count) return {};
  // The root element without its size and view box, which every band sets for itself.
  const std::string bare =
      std::regex_replace(r.tag, std::regex("\\s(width|height|viewBox)\\s*=\\s*(\"[^\"]*\"|'[^']*')"), "");
  // Drawing units per pixel row: 1080 rows on a box 540 high give 0.5, so with 8 bands of 135 rows
  // the second one starts 67.5 units down.
  const double unitsPerRow = r.box[3] / r.rows;
  std::vector<std::string> bands;
  for (int i = 0; i < count; ++i) {
    // Each band ends on the row where the next begins, and integer division spreads the remainder:
    // 1000 rows in 3 bands have edges 0, 333, 666 and 1000, so the heights 333, 333 and 334 add up
    // to all rows.
    const int y0 = r.rows * i / count, y1 = r.rows * (i + 1) / count;
    // The text from `close` on starts with the tag's `>` and carries the entire drawing, so every
    // band parses all of it and only the view box selects its strip.
    bands.push_back(text.substr(0, r.open) + bare + " width=\"" + decimal(r.width) + "\" height=\"" +
                    std::to_string(y1 - y0) + "\" viewBox=\"" + decimal(r.box[0]) + " " +
                    decimal(r.box[1] + y0 * unitsPerRow) + " " + decimal(r.box[2]) + " " +
                    decimal((y1 - y0) * unitsPerRow) + "\"" + text.substr(r.close));
    heights.push_back(y1 - y0);
  }
  return bands;
}

}  // namespace

std::vector<std::string> svgBands(const std::string& text, int count, std::vector<int>& heights) {
  heights.clear();
  const auto root = bandableRoot(text);
  return root ? bandsOf(text, *root, count, heights) : std::vector<std::string>{};
}

SDL_Surface* decodePicture(const fs::path& file, std::string& error) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext != ".svg") {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) error = IMG_GetError();
    return s;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.filename().string();
    return nullptr;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<int> heights;
  std::vector<std::string> bands;
  int rows = 0;
  if (const auto root = bandableRoot(text)) {
    rows = root->rows;
    const double pixels = std::ceil(root->width) * root->rows;
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // 1080 rows would allow 16 bands, but the cap and the thread count bring that down to 8 at
    // most. hardware_concurrency may answer 0 when it does not know, which counts as one thread
    // and so means no cut.
    const int count = std::min({kMaxBands, threads, root->rows / kMinBandRows});
    if (pixels >= kBandPixels && kHaveThreads) bands = bandsOf(text, *root, count, heights);
  }
  if (bands.empty()) return rasterise(text, error);

  std::vector<std::future<std::pair<SDL_Surface*, std::string>>> parts;
  for (const std::string& band : bands)
    parts.push_back(std::async(std::launch::async, [&band] {
      std::string why;
      SDL_Surface* s = rasterise(band, why);
      SDL_TLSCleanup();  // SDL keeps the error text per thread and frees it only for its own threads
      return std::make_pair(s, why);
    }));
  SDL_Surface* whole = nullptr;
  bool failed = false;
  int y = 0;
  // Results are taken in band order, whichever thread finishes first, as `y` is the running sum of
  // the heights before. After a failure the loop goes on, so that the remaining surfaces are freed
  // too.
  for (size_t i = 0; i < parts.size(); ++i) {
    auto [part, why] = parts[i].get();  // every band is waited for: they read `bands`
    if (!part || part->h != heights[i] || (whole && (part->w != whole->w || part->format->format != whole->format->format))) {
      if (!failed) error = part ? "a band of the picture came out the wrong size" : why;
      failed = true;
    }
    if (!failed && !whole) {
      // The first band sets width and pixel format; later ones must match it, which lets rows be
      // copied as plain bytes.
      whole = SDL_CreateRGBSurfaceWithFormat(0, part->w, rows, part->format->BitsPerPixel, part->format->format);
      if (!whole) {
        error = SDL_GetError();
        failed = true;
      }
    }
    if (!failed) {
      const auto* src = static_cast<const unsigned char*>(part->pixels);
      auto* dst = static_cast<unsigned char*>(whole->pixels);
      const size_t rowBytes = static_cast<size_t>(part->w) * part->format->BytesPerPixel;
      // Copied row by row, since a surface's pitch may include padding and differ between the two.
      for (int row = 0; row < part->h; ++row)
        std::memcpy(dst + static_cast<size_t>(y + row) * whole->pitch, src + static_cast<size_t>(row) * part->pitch, rowBytes);
    }
    if (part) {
      y += part->h;
      SDL_FreeSurface(part);
    }
  }
  if (failed) {
    if (whole) SDL_FreeSurface(whole);
    // Whatever went wrong with the bands, the drawing in one piece is still worth a try.
    error.clear();
    return rasterise(text, error);
  }
  return whole;
}

}  // namespace sw::sdl
