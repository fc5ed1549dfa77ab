// Large SVG pictures are drawn as bands on several threads: the bands put together must be the
// picture drawn in one piece (shapes and gradients crossing the band edges included), and a
// document that cannot be cut exactly is drawn whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "WindowTestSupport.h"
#include "platform/sdl/SvgPicture.h"

namespace sw::sdl {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SDL_Surface* inOnePiece(const std::string& text) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* s = IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  return s;
}

// Largest difference of any channel of any pixel, and how many pixels differ at all.
struct Difference {
  int largest = 0;
  long pixels = 0;
};
Difference compare(SDL_Surface* a, SDL_Surface* b) {
  Difference d;
  SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
  for (int y = 0; y < ca->h; ++y)
    for (int x = 0; x < ca->w; ++x) {
      const auto* pa = static_cast<const uint8_t*>(ca->pixels) + y * ca->pitch + x * 4;
      const auto* pb = static_cast<const uint8_t*>(cb->pixels) + y * cb->pitch + x * 4;
      int most = 0;
      for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(pa[c] - pb[c]));
      d.largest = std::max(d.largest, most);
      d.pixels += most > 0 ? 1 : 0;
    }
  SDL_FreeSurface(ca);
  SDL_FreeSurface(cb);
  return d;
}

// Edges between bands fall on fractional document units here (scale 0.8), a circle and a
// gradient cross every band, and a thin line lies right on a band edge.
const char* const kCrossing = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="900" viewBox="0 0 1500 1125">
  <defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="300" y2="1125">
    <stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff" stop-opacity="0.5"/></linearGradient></defs>
  <rect x="0" y="0" width="1500" height="1125" fill="url(#g)"/>
  <circle cx="700" cy="560" r="500" fill="#20c040" opacity="0.7"/>
  <path d="M 10 140.6 L 1490 141" stroke="#ffffff" stroke-width="1.3"/>
</svg>
)svg";

struct Case {
  const char* what;
  std::string text;
};

TEST(SvgPictureTest, BandsPutTogetherAreThePictureInOnePiece) {
  const fs::path art = fs::path(SW_SOURCE_DIR) / "assets" / "art";
  std::vector<Case> cases = {{"shapes crossing fractional band edges", kCrossing}};
  for (const char* file : {"backgrounds/bg_menu.svg", "backgrounds/bg_ward.svg", "backgrounds/bg_surgery.svg"})
    cases.push_back({file, readText(art / file)});
  sw::testing::TempDir dir{"sw_window_svg_bands"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.text.empty());
    SDL_Surface* whole = inOnePiece(c.text);
    ASSERT_NE(whole, nullptr) << IMG_GetError();
    // Through the file, as the game reads it (large enough to be drawn in bands).
    const fs::path file = dir / "picture.svg";
    std::ofstream(file, std::ios::binary) << c.text;
    std::string error;
    SDL_Surface* banded = decodePicture(file, error);
    ASSERT_NE(banded, nullptr) << error;
    EXPECT_EQ(banded->w, whole->w);
    ASSERT_EQ(banded->h, whole->h);
    const Difference d = compare(whole, banded);
    // Moving the view box by whole rows changes only float rounding: an edge's coverage, or a
    // gradient's colour by a step of its 256-step table. A band out of place, or one drawn
    // at the wrong scale, differs by far more over whole rows.
    EXPECT_LE(d.largest, 8);
    EXPECT_LE(d.pixels, static_cast<long>(whole->w) * whole->h / 50) << "more than 2% of the pixels differ";
    SDL_FreeSurface(whole);
    SDL_FreeSurface(banded);
  }
}

TEST(SvgPictureTest, BandsCoverTheRowsInOrder) {
  std::vector<int> heights;
  const auto bands = svgBands(kCrossing, 4, heights);
  ASSERT_EQ(bands.size(), 4u);
  EXPECT_EQ(heights, (std::vector<int>{225, 225, 225, 225}));
  // The second band: rows 225..450, in document units 281.25..562.5.
  EXPECT_NE(bands[1].find("height=\"225\" viewBox=\"0 281.25 1500 281.25\""), std::string::npos) << bands[1];
  EXPECT_NE(bands[1].find("<circle"), std::string::npos) << "a band lost the drawing";
  const auto uneven = svgBands(R"(<svg width="10" height="7"><rect width="10" height="7"/></svg>)", 3, heights);
  ASSERT_EQ(uneven.size(), 3u);
  EXPECT_EQ(heights, (std::vector<int>{2, 2, 3}));
  EXPECT_NE(uneven[2].find("viewBox=\"0 4 10 3\""), std::string::npos) << uneven[2];
}

TEST(SvgPictureTest, DocumentsThatCannotBeCutExactlyAreLeftWhole) {
  const Case cases[] = {
      {"no size", R"(<svg viewBox="0 0 100 100"><rect width="100" height="100"/></svg>)"},
      {"a size in percent", R"(<svg width="100%" height="100%"><rect/></svg>)"},
      {"a size in other units", R"(<svg width="10cm" height="5cm"><rect/></svg>)"},
      {"half a pixel high", R"(<svg width="100" height="80.5"><rect/></svg>)"},
      {"a stretched view box", R"(<svg width="200" height="100" viewBox="0 0 100 100"><rect/></svg>)"},
      {"an aspect ratio rule", R"(<svg width="100" height="100" viewBox="0 0 100 100" preserveAspectRatio="none"><rect/></svg>)"},
      {"no root element", R"(<html>not a picture</html>)"},
      {"fewer rows than bands", R"(<svg width="100" height="2"><rect/></svg>)"},
  };
  for (const Case& c : cases) {
    std::vector<int> heights{1};
    EXPECT_TRUE(svgBands(c.text, 4, heights).empty()) << c.what;
    EXPECT_TRUE(heights.empty()) << c.what;
  }
}

}  // namespace
}  // namespace sw::sdl
