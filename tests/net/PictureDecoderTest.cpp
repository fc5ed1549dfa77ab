// Decoding downloaded pictures: the formats read, the pixel layout, and the size limit
// applied before the decode.
#include "platform/net/PictureDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestPictures.h"

namespace sw {
namespace {

std::span<const unsigned char> span(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

TEST(PictureDecoderTest, ThisBuildDecodesPictures) {
  // Without SDL2_image linked into the game library every downloaded picture would fail.
  EXPECT_TRUE(pictureDecoderAvailable());
}

TEST(PictureDecoderTest, PngGivesRgbaRowsFromTheTop) {
  // 3 x 2: top row red, green, blue; bottom row white, transparent black, plum.
  const uint32_t colours[2][3] = {{0xFF0000FF, 0x00FF00FF, 0x0000FFFF}, {0xFFFFFFFF, 0x00000000, 0x4A2B3AFF}};
  const std::string png = testing::encodePicture(3, 2, [&](int x, int y) { return colours[y][x]; }, false);
  DecodedPicture p;
  std::string error;
  ASSERT_TRUE(decodePicture(span(png), p, error)) << error;
  ASSERT_EQ(p.width, 3);
  ASSERT_EQ(p.height, 2);
  ASSERT_EQ(p.rgba.size(), 3u * 2u * 4u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const uint8_t* px = &p.rgba[static_cast<size_t>((y * 3 + x) * 4)];
      const uint32_t got = (uint32_t(px[0]) << 24) | (uint32_t(px[1]) << 16) | (uint32_t(px[2]) << 8) | px[3];
      EXPECT_EQ(got, colours[y][x]) << x << "," << y;
    }
}

TEST(PictureDecoderTest, JpegIsReadAndItsSizeComesFromTheFrameHeader) {
  const std::string jpg = testing::encodePicture(40, 24, [](int x, int) { return x < 20 ? 0xFFD34EFF : 0x72C6EEFF; }, true);
  int w = 0, h = 0;
  ASSERT_TRUE(readPictureSize(span(jpg), w, h));
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 24);
  DecodedPicture p;
  std::string error;
  ASSERT_TRUE(decodePicture(span(jpg), p, error)) << error;
  EXPECT_EQ(p.width, 40);
  EXPECT_EQ(p.height, 24);
}

TEST(PictureDecoderTest, OversizedPicturesAreRefusedFromTheirHeaderAlone) {
  // A PNG header claiming 5000 x 10 pixels followed by nothing decodable: refused for its size,
  // which shows the size is checked before any decoding is tried.
  std::string png = testing::makePng(1, 1);
  png.resize(33);
  const unsigned char w[4] = {0, 0, 0x13, 0x88};  // 5000
  std::memcpy(png.data() + 16, w, 4);
  DecodedPicture p;
  std::string error;
  EXPECT_FALSE(decodePicture(span(png), p, error));
  EXPECT_NE(error.find("5000 x 1 pixels is larger than 4096 x 4096"), std::string::npos) << error;

  const std::string five = testing::makePng(5, 4);
  EXPECT_FALSE(decodePicture(span(five), p, error, PictureLimits{4, 4}));
  EXPECT_TRUE(p.rgba.empty());
  const std::string four = testing::makePng(4, 4);
  EXPECT_TRUE(decodePicture(span(four), p, error, PictureLimits{4, 4})) << error;
}

TEST(PictureDecoderTest, AnythingButTheFourRasterFormatsIsRefusedUnread) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"></svg>)";
  std::string bmp = "BM";
  bmp.resize(64, '\0');
  std::string truncated = testing::makePng(8, 8);
  truncated.resize(truncated.size() / 2);
  std::string garbage = testing::makePng(8, 8);
  for (size_t i = 40; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7);
  struct Case {
    const char* name;
    std::string bytes;
    const char* errorPart;
  };
  const Case cases[] = {
      {"svg", svg, "not a PNG, JPEG, GIF or WebP"},
      {"bmp", bmp, "not a PNG, JPEG, GIF or WebP"},
      {"empty", "", "not a PNG, JPEG, GIF or WebP"},
      {"html error page", "<html>404</html>", "not a PNG, JPEG, GIF or WebP"},
      {"truncated png", truncated, "cannot decode"},
      {"scrambled png", garbage, "cannot decode"},
  };
  for (const Case& c : cases) {
    DecodedPicture p;
    std::string error;
    EXPECT_FALSE(decodePicture(span(c.bytes), p, error)) << c.name;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
  }
}

TEST(PictureDecoderTest, HeaderSizesOfGifAndWebp) {
  // Hand-written headers: GIF logical screen 300 x 200; WebP lossless (VP8L) 512 x 256.
  std::string gif = "GIF89a";
  gif += std::string("\x2c\x01\xc8\x00", 4);
  int w = 0, h = 0;
  ASSERT_TRUE(readPictureSize(span(gif), w, h));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  std::string webp = "RIFF";
  webp += std::string("\0\0\0\0", 4) + "WEBP" + "VP8L" + std::string("\0\0\0\0", 4);
  const uint32_t bits = (512 - 1) | ((256 - 1) << 14);
  webp += '\x2f';
  for (int i = 0; i < 4; ++i) webp += static_cast<char>((bits >> (8 * i)) & 0xff);
  webp.resize(40, '\0');
  ASSERT_TRUE(readPictureSize(span(webp), w, h));
  EXPECT_EQ(w, 512);
  EXPECT_EQ(h, 256);
}

}  // namespace
}  // namespace sw
