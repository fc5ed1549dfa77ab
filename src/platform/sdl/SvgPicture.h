#pragma once
// Decoding one picture file into pixels. A large SVG (a full-screen background takes tens of
// milliseconds in nanosvg) is drawn as horizontal bands on several threads: each band is the
// same drawing with its view box moved down, and the bands are put back together.
#include <filesystem>
#include <string>
#include <vector>

struct SDL_Surface;

namespace sw::sdl {

/// The picture at `file` (SVG or PNG) as a surface the caller frees; null with `error` set
/// when it cannot be read. Safe to call from any thread.
SDL_Surface* decodePicture(const std::filesystem::path& file, std::string& error);

/// The SVG document `text` as `count` bands from top to bottom, each a document of its own
/// drawing one band of the whole, with the band's pixel height in `heights`. Empty when the
/// document cannot be cut exactly (no plain pixel size, a non-uniform view box scale, an
/// aspect ratio rule) or is too short for `count` bands.
std::vector<std::string> svgBands(const std::string& text, int count, std::vector<int>& heights);

}  // namespace sw::sdl
