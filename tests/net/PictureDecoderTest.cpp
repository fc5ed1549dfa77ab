// Decoding downloaded pictures: the formats read, the pixel layout, and the size limit
// applied before the decode.
#include "platform/net/PictureDecoder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <cstring>
#include <string>

#include "../support/TestPictures.h"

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
      // Rows follow each other without padding, 4 bytes a pixel: pixel (1, 1) starts at (1 * 3 +
      // 1) * 4 = 16.
      const uint8_t* px = &p.rgba[static_cast<size_t>((y * 3 + x) * 4)];
      // Built byte by byte with red on top, so the comparison does not depend on the machine's
      // byte order.
      const uint32_t got = (uint32_t(px[0]) << 24) | (uint32_t(px[1]) << 16) | (uint32_t(px[2]) << 8) | px[3];
      EXPECT_EQ(got, colours[y][x]) << x << "," << y;
    }
}

TEST(PictureDecoderTest, JpegIsReadAndItsSizeComesFromTheFrameHeader) {
  // Width and height differ, so a swap of the two would show. Only sizes are compared, since JPEG
  // does not keep colours exactly.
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
  // Keeps the 8 signature bytes and the 25 of the IHDR chunk: length 4, type 4, data 13, checksum
  // 4.
  png.resize(33);
  const unsigned char w[4] = {0, 0, 0x13, 0x88};  // 5000
  // The width stands at byte 16, after the signature (8), the chunk length (4) and its type (4),
  // high byte first. The height stays 1 and the checksum no longer matches, yet the error must be
  // about the size.
  std::memcpy(png.data() + 16, w, 4);
  DecodedPicture p;
  std::string error;
  EXPECT_FALSE(decodePicture(span(png), p, error));
  EXPECT_NE(error.find("5000 x 1 pixels is larger than 4096 x 4096"), std::string::npos) << error;

  const std::string five = testing::makePng(5, 4);
  // One side over the limit is enough for a refusal; the 4 x 4 picture below shows that the limit
  // itself is still allowed.
  EXPECT_FALSE(decodePicture(span(five), p, error, PictureLimits{4, 4}));
  EXPECT_TRUE(p.rgba.empty());
  const std::string four = testing::makePng(4, 4);
  EXPECT_TRUE(decodePicture(span(four), p, error, PictureLimits{4, 4})) << error;
}

TEST(PictureDecoderTest, AnythingButTheFourRasterFormatsIsRefusedUnread) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"></svg>)";
  std::string bmp = "BM";
  // Long enough that the refusal rests on the signature and not on a file of two bytes.
  bmp.resize(64, '\0');
  std::string truncated = testing::makePng(8, 8);
  truncated.resize(truncated.size() / 2);
  std::string garbage = testing::makePng(8, 8);
  // Byte 40 is the last letter of the type of the chunk after IHDR, so signature and header stay
  // whole and the damage starts behind them.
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
      {"truncated png", truncated, "cut-off png"},
      {"scrambled png", garbage, "png"},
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
  // Low byte first: 0x2c + 0x01 * 256 = 44 + 256 = 300, and 0xc8 = 200. The length 4 is given
  // because the zero byte would otherwise end the literal early.
  gif += std::string("\x2c\x01\xc8\x00", 4);
  int w = 0, h = 0;
  ASSERT_TRUE(readPictureSize(span(gif), w, h));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  std::string webp = "RIFF";
  // Both length fields stay 0, so the size has to come from the header bits alone.
  webp += std::string("\0\0\0\0", 4) + "WEBP" + "VP8L" + std::string("\0\0\0\0", 4);
  // VP8L keeps width - 1 in the low 14 bits and height - 1 in the next 14: 511 | (255 << 14) =
  // 0x3FC1FF, written below low byte first as FF C1 3F 00.
  const uint32_t bits = (512 - 1) | ((256 - 1) << 14);
  webp += '\x2f';
  for (int i = 0; i < 4; ++i) webp += static_cast<char>((bits >> (8 * i)) & 0xff);
  webp.resize(40, '\0');
  ASSERT_TRUE(readPictureSize(span(webp), w, h));
  EXPECT_EQ(w, 512);
  EXPECT_EQ(h, 256);
}


// --- files that lie about their size ----------------------------------------------------------

std::string be32(uint32_t v) {
  // High byte first, as PNG stores its numbers: 5000 gives 00 00 13 88.
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// Builds one PNG chunk. The length counts the data only, while the checksum covers type and data,
// so an empty IEND still takes 4 + 4 + 4 = 12 bytes. The type must have four characters.
std::string chunk(const char* type, const std::string& data) {
  std::string body = std::string(type, 4) + data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return be32(static_cast<uint32_t>(data.size())) + body + be32(static_cast<uint32_t>(crc));
}
// A PNG of the given header whose image data is `raw` (filter bytes included), deflated.
std::string pngOf(uint32_t w, uint32_t h, int depth, int colour, bool interlaced, const std::string& raw,
                  bool withEnd = true) {
  // The header is written from the arguments without a look at `raw`, which is how the tests make
  // files whose data does not fit the declared size.
  std::string ihdr = be32(w) + be32(h);
  // The two zeros are the compression and filter methods, the only ones PNG defines; with them the
  // header has its 13 bytes.
  ihdr += {static_cast<char>(depth), static_cast<char>(colour), 0, 0, static_cast<char>(interlaced ? 1 : 0)};
  // Room for the worst case; compress2 then puts the real length into `size`, and the resize below
  // cuts off the unused rest, which would otherwise land in the IDAT chunk.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string z(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                      static_cast<uLong>(raw.size()), 9),
            Z_OK);
  z.resize(size);
  std::string png = "\x89PNG\r\n\x1a\n";
  png += chunk("IHDR", ihdr) + chunk("IDAT", z);
  if (withEnd) png += chunk("IEND", "");
  return png;
}

TEST(PictureDecoderTest, PngImageDataMustFitItsDeclaredSize) {
  // 16 x 16 RGBA needs 16 rows of 1 + 64 bytes.
  const std::string exact(16 * 65, '\0');
  const std::string bomb(64 << 20, '\0');  // 64 MiB of zeros deflate to about 64 KiB
  // 3 x 3 grey, interlaced: the seven passes hold 2 + 2 + 3 + 2 + 2 + 4 = 15 bytes (passes 2
  // and 3 are empty at this size).
  const std::string interlaced(15, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    const char* errorPart;  // empty: decodes
  } cases[] = {
      {"exact", pngOf(16, 16, 8, 6, false, exact), ""},
      {"interlaced, exact", pngOf(3, 3, 8, 0, true, interlaced), ""},
      {"inflates to 64 MiB", pngOf(16, 16, 8, 6, false, bomb), "larger than its declared size needs"},
      {"one byte too many", pngOf(16, 16, 8, 6, false, exact + '\0'), "larger than its declared size needs"},
      {"a row short", pngOf(16, 16, 8, 6, false, exact.substr(65)), "shorter than its declared size needs"},
      {"no IEND", pngOf(16, 16, 8, 6, false, exact, false), "cut-off png: no IEND"},
      {"chunk past the end", pngOf(16, 16, 8, 6, false, exact).substr(0, 60), "cut-off png"},
      {"bad colour type", pngOf(16, 16, 8, 5, false, exact), "broken png header"},
  };
  for (const Case& c : cases) {
    DecodedPicture p;
    std::string error;
    // A steady clock, so a change of the system time during the decode cannot spoil the
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    const bool ok = decodePicture(span(c.bytes), p, error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (*c.errorPart == 0) {
      EXPECT_TRUE(ok) << c.name << ": " << error;
    } else {
      EXPECT_FALSE(ok) << c.name;
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
      // A refusal must leave no half-decoded pixels for the caller to use.
      EXPECT_TRUE(p.rgba.empty()) << c.name;
    }
    // Not a speed target: a refusal that inflated the whole bomb would take many times this.
    EXPECT_LT(seconds, 1.0) << c.name;
  }
}

// Where the frame header's height starts in a JPEG (0 when there is none).
size_t jpegFrameSizeAt(const std::string& j) {
  for (size_t i = 2; i + 9 < j.size();) {
    if (static_cast<unsigned char>(j[i]) != 0xFF) return 0;
    const unsigned m = static_cast<unsigned char>(j[i + 1]);
    const size_t len = (size_t(static_cast<unsigned char>(j[i + 2])) << 8) | static_cast<unsigned char>(j[i + 3]);
    if (m == 0xC0 || m == 0xC1 || m == 0xC2) return i + 5;
    i += 2 + len;
  }
  return 0;
}

std::string withJpegSize(std::string j, unsigned w, unsigned h) {
  const size_t at = jpegFrameSizeAt(j);
  EXPECT_NE(at, 0u);
  j[at] = static_cast<char>(h >> 8);
  j[at + 1] = static_cast<char>(h & 0xFF);
  j[at + 2] = static_cast<char>(w >> 8);
  j[at + 3] = static_cast<char>(w & 0xFF);
  return j;
}

TEST(PictureDecoderTest, JpegMarkersAreWalkedBeforeDecoding) {
  // Noise, so that the scan data is not tiny.
  const std::string jpg = testing::encodePicture(
      96, 64, [](int x, int y) { return ((uint32_t(x * 37 + y * 91) * 2654435761u) & 0xFFFFFF00u) | 0xFF; }, true);
  DecodedPicture p;
  std::string error;
  ASSERT_TRUE(decodePicture(span(jpg), p, error)) << error;

  // Cut anywhere from 14 % of the file on: every cut is refused in words, none decoded.
  for (int i = 0; i < 10; ++i) {
    const size_t keep = jpg.size() * (14 + 9 * i) / 100;
    EXPECT_FALSE(decodePicture(span(jpg.substr(0, keep)), p, error)) << keep << " of " << jpg.size();
    EXPECT_NE(error.find("cut-off jpeg"), std::string::npos) << keep << ": " << error;
    EXPECT_TRUE(p.rgba.empty());
  }
  std::string noEnd = jpg.substr(0, jpg.size() - 2);
  EXPECT_FALSE(decodePicture(span(noEnd), p, error));
  EXPECT_NE(error.find("cut-off jpeg: no end-of-image marker"), std::string::npos) << error;

  const size_t firstSegmentEnd =
      4 + ((size_t(static_cast<unsigned char>(jpg[4])) << 8) | static_cast<unsigned char>(jpg[5]));
  struct Case {
    const char* name;
    std::string bytes;
    PictureLimits limits;
    const char* errorPart;
  } cases[] = {
      {"a 4096 x 4096 claim over a small file", withJpegSize(jpg, 4096, 4096), {}, "scan data is too short"},
      {"a claim past the limits", withJpegSize(jpg, 96, 64), {64, 64}, "96 x 64 pixels is larger than 64 x 64"},
      {"a frame with no size", withJpegSize(jpg, 0, 64), {}, "no pixels"},
      {"stray bytes between segments", jpg.substr(0, firstSegmentEnd) + "xy" + jpg.substr(firstSegmentEnd), {}, "broken jpeg"},
      {"a segment longer than the file", jpg.substr(0, 4) + "\xFF\xFF" + jpg.substr(6), {}, "broken jpeg"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(decodePicture(span(c.bytes), p, error, c.limits)) << c.name;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
  }
  // Bytes after the end marker are left alone, as decoders do.
  EXPECT_TRUE(decodePicture(span(jpg + "trailing"), p, error)) << error;
}

// Kept from the bottom-left corner, where sprite cuts start: the rows nearest the bottom.
TEST(PictureDecoderTest, OnlyThePartToKeepIsKept) {
  auto colour = [](int x, int y) { return (uint32_t(x) << 24) | (uint32_t(y) << 16) | 0xFF; };
  struct Case {
    int keepW, keepH, wantW, wantH;
  } cases[] = {{3, 2, 3, 2}, {0, 0, 6, 4}, {10, 2, 6, 2}, {2, 0, 2, 4}};
  const std::string png = testing::encodePicture(6, 4, colour, false);
  for (const Case& c : cases) {
    DecodedPicture p;
    std::string error;
    PictureLimits limits;
    limits.keepWidth = c.keepW;
    limits.keepHeight = c.keepH;
    ASSERT_TRUE(decodePicture(span(png), p, error, limits)) << error;
    ASSERT_EQ(p.width, c.wantW);
    ASSERT_EQ(p.height, c.wantH);
    ASSERT_EQ(p.rgba.size(), size_t(c.wantW * c.wantH * 4));
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const unsigned char* px = &p.rgba[static_cast<size_t>((y * p.width + x) * 4)];
        EXPECT_EQ(px[0], x) << x << "," << y;
        EXPECT_EQ(px[1], 4 - c.wantH + y) << x << "," << y;
      }
  }
  // A JPEG decodes to RGB and is converted first; the same part is kept.
  const std::string jpg = testing::encodePicture(64, 32, [](int, int) { return 0x336699FFu; }, true);
  DecodedPicture p;
  std::string error;
  PictureLimits limits;
  limits.keepWidth = 16;
  limits.keepHeight = 8;
  ASSERT_TRUE(decodePicture(span(jpg), p, error, limits)) << error;
  EXPECT_EQ(p.width, 16);
  EXPECT_EQ(p.height, 8);
  EXPECT_EQ(p.rgba.size(), 16u * 8u * 4u);
  EXPECT_NEAR(p.rgba[0], 0x33, 4);
  EXPECT_EQ(p.rgba[3], 0xFF);

  // Larger than its place shows: refused from the header, in words of its own.
  limits = {};
  limits.shownWidth = limits.shownHeight = 32;
  EXPECT_FALSE(decodePicture(span(jpg), p, error, limits));
  EXPECT_NE(error.find("64 x 32 pixels is more than its place can show (32 x 32)"), std::string::npos) << error;
  EXPECT_TRUE(p.rgba.empty());
}

TEST(PictureDecoderTest, EveryGifFrameIsSizedBeforeDecoding) {
  // A 1 x 1 GIF with a two-colour table and one 1 x 1 frame; then the same screen with a frame
  // that says 30000 x 30000.
  const std::string head = std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + std::string("\xff\xff\xff\x00\x00\x00", 6);
  // One frame of 15 bytes: the separator 0x2c, left, top (0), width and height low byte first,
  // then a flag byte, the code size and one short data block with its end mark. The data is the
  // same whatever size is declared, so a 30000 x 30000 frame costs nothing to write.
  auto frame = [](uint16_t left, uint16_t w, uint16_t h) {
    std::string d = "\x2c";
    for (uint16_t v : {left, uint16_t(0), w, h}) d += {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    return d + std::string("\x00\x02\x02\x44\x01\x00", 6);
  };
  // A frame's place counts with its size: 4000 + 100 = 4100 is past 4096 although the frame is
  // only 100 wide. The cut at 25 bytes falls 6 bytes into the frame's descriptor, after the 19 of
  // the head. A missing trailer is accepted, unlike a PNG without IEND.
  struct Case {
    const char* name;
    std::string bytes;
    const char* errorPart;
  } cases[] = {
      {"one small frame", head + frame(0, 1, 1) + ";", ""},
      {"without its trailer", head + frame(0, 1, 1), ""},
      {"a second frame of 30000 x 30000", head + frame(0, 1, 1) + frame(0, 30000, 30000) + ";",
       "a gif frame of 30000 x 30000 pixels at (0, 0) is larger than 4096 x 4096"},
      {"a frame placed past the limit", head + frame(4000, 100, 1) + ";", "at (4000, 0)"},
      {"cut inside a frame", (head + frame(0, 1, 1)).substr(0, 25), "cut-off gif"},
      {"no frames", head + ";", "no frames"},
  };
  for (const Case& c : cases) {
    DecodedPicture p;
    std::string error;
    const bool ok = decodePicture(span(c.bytes), p, error);
    if (*c.errorPart == 0) {
      EXPECT_TRUE(ok) << c.name << ": " << error;
      EXPECT_EQ(p.width, 1) << c.name;
    } else {
      EXPECT_FALSE(ok) << c.name;
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    }
  }
}

}  // namespace
}  // namespace sw
