/*
 * Recognises a downloaded picture by its first bytes, reads its size from the header and decodes
 * it to RGBA rows through SDL2_image. decodePicture runs the cheap tests first (format, header
 * size, limits, then checkPictureStructure), and only after these does it load the library and
 * decode. The size is tested again on the decoded surface, and then the part the limits keep is
 * copied out. The byte readers do no bounds check of their own: their callers compare lengths
 * first.
 */
#include "platform/net/PictureDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/net/PictureCheck.h"
#include "platform/net/SdlImageLibrary.h"

namespace sw {

namespace {

uint32_t be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
// The casts come before the shifts: an unsigned char promotes to int, and 0x89 shifted left by 24
// would not fit in one.
uint32_t be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint32_t le16(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t le24(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16); }
uint32_t le32(const unsigned char* p) { return le24(p) | (uint32_t(p[3]) << 24); }

// Steps from marker to marker until a frame header gives the size. Running out of bytes, or
// meeting anything but 0xFF where a marker is due, gives false.
bool jpegSize(std::span<const unsigned char> b, int& w, int& h) {
  size_t i = 2;  // after the start-of-image marker
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return false;
    while (i < b.size() && b[i] == 0xFF) ++i;  // fill bytes
    if (i >= b.size()) return false;
    const unsigned char m = b[i++];
    if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
    if (m == 0xD9 || m == 0xDA) return false;  // end, or scan data before any frame header
    if (i + 2 > b.size()) return false;
    const size_t len = be16(&b[i]);
    if (len < 2) return false;
    // These three lie inside the frame range but start no frame, so their bytes must not be read
    // as a size.
    const bool frame = (m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (frame) {
      // i stands on the length: two bytes of that, one of sample precision, then the height before
      // the width, so the last byte read is i + 6.
      if (i + 7 > b.size()) return false;
      h = static_cast<int>(be16(&b[i + 3]));
      w = static_cast<int>(be16(&b[i + 5]));
      return true;
    }
    // The length counts its own two bytes, so this lands on the next marker: a length at offset 4
    // saying 16 leads to offset 20.
    i += len;
  }
  return false;
}

// The last line needs no test, since decodePicture has already refused whatever sniffPictureFormat
// did not name.
const char* sdlType(const std::string& format) {
  if (format == "png") return "PNG";
  if (format == "jpeg") return "JPG";
  if (format == "gif") return "GIF";
  return "WEBP";
}

}  // namespace

std::string sniffPictureFormat(std::span<const unsigned char> b) {
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return "png";
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return "jpeg";
  if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0)) return "gif";
  if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WEBP", 4) == 0) return "webp";
  return {};
}

// Leaves width and height untouched on failure. A zero size can still come back with true;
// decodePicture refuses it.
bool readPictureSize(std::span<const unsigned char> b, int& width, int& height) {
  const std::string f = sniffPictureFormat(b);
  uint32_t w = 0, h = 0;
  if (f == "png") {
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
    w = be32(&b[16]);
    h = be32(&b[20]);
  } else if (f == "jpeg") {
    int jw = 0, jh = 0;
    if (!jpegSize(b, jw, jh)) return false;
    w = static_cast<uint32_t>(jw);
    h = static_cast<uint32_t>(jh);
  } else if (f == "gif") {
    if (b.size() < 10) return false;
    w = le16(&b[6]);
    h = le16(&b[8]);
  } else if (f == "webp") {
    // 12 bytes of file header, 8 of chunk header and 10 of payload: the furthest read below, p +
    // 9, is byte 29.
    if (b.size() < 30) return false;
    const unsigned char* c = b.data() + 12;
    const unsigned char* p = c + 8;  // the first chunk's payload
    if (std::memcmp(c, "VP8 ", 4) == 0) {
      if (p[3] != 0x9d || p[4] != 0x01 || p[5] != 0x2a) return false;
      w = le16(p + 6) & 0x3fff;
      h = le16(p + 8) & 0x3fff;
    } else if (std::memcmp(c, "VP8L", 4) == 0) {
      if (p[0] != 0x2f) return false;
      // Two 14-bit fields, each holding one less than the size: 100 x 50 is stored as 99 and 49 <<
      // 14.
      const uint32_t bits = le32(p + 1);
      w = (bits & 0x3fff) + 1;
      h = ((bits >> 14) & 0x3fff) + 1;
    } else if (std::memcmp(c, "VP8X", 4) == 0) {
      w = le24(p + 4) + 1;
      h = le24(p + 7) + 1;
    } else {
      return false;
    }
  } else {
    return false;
  }
  // Only PNG's 32-bit fields can reach this high; cast to int they would turn negative.
  if (w > 0x7fffffff || h > 0x7fffffff) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool pictureDecoderAvailable() {
  std::string error;
  return SdlImageLibrary::load(error) != nullptr;
}

bool decodePicture(std::span<const unsigned char> bytes, DecodedPicture& out, std::string& error, PictureLimits limits) {
  // Every failure below returns before out is filled again, so a caller that gets false holds an
  // empty picture.
  out = {};
  const std::string format = sniffPictureFormat(bytes);
  if (format.empty()) {
    error = "not a PNG, JPEG, GIF or WebP picture";
    return false;
  }
  int w = 0, h = 0;
  if (!readPictureSize(bytes, w, h)) {
    error = "broken " + format + " header";
    return false;
  }
  // The bound itself is allowed: with 4096, a width of 4096 passes and 4097 does not. Zero does
  // not mean "no bound" here, unlike in the shown and kept sizes.
  auto tooBig = [&](int pw, int ph) {
    if (pw <= limits.maxWidth && ph <= limits.maxHeight) return false;
    error = std::to_string(pw) + " x " + std::to_string(ph) + " pixels is larger than " + std::to_string(limits.maxWidth) +
            " x " + std::to_string(limits.maxHeight);
    return true;
  };
  if (w <= 0 || h <= 0) {
    error = "a " + format + " picture with no pixels";
    return false;
  }
  if (tooBig(w, h)) return false;
  if ((limits.shownWidth > 0 && w > limits.shownWidth) || (limits.shownHeight > 0 && h > limits.shownHeight)) {
    error = std::to_string(w) + " x " + std::to_string(h) + " pixels is more than its place can show (" +
            std::to_string(limits.shownWidth) + " x " + std::to_string(limits.shownHeight) + ")";
    return false;
  }
  if (!checkPictureStructure(bytes, format, limits, error)) return false;
  std::string unavailable;
  const SdlImageLibrary* sdl = SdlImageLibrary::load(unavailable);
  if (!sdl) {
    error = "cannot decode the " + format + " picture: " + unavailable;
    return false;
  }
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "the picture file is too large";
    return false;
  }
  // SDL reads the caller's bytes in place, so they must stay alive until the load below returns.
  SDL_RWops* rw = sdl->rwFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = std::string("cannot read the picture: ") + sdl->getError();
    return false;
  }
  // The 1 hands rw over: SDL2_image closes it whether or not the load succeeds, so neither path
  // frees it here.
  SDL_Surface* loaded = sdl->loadTyped(rw, 1, sdlType(format));
  if (!loaded) {
    error = "cannot decode the " + format + " picture: " + sdl->getError();
    return false;
  }
  // Most promotion pictures decode to RGBA already: cut from the decoded surface itself
  // rather than converting the whole of it first.
  SDL_Surface* rgba = loaded;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = sdl->convertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    sdl->freeSurface(loaded);
    if (!rgba) {
      error = std::string("cannot convert the picture: ") + sdl->getError();
      return false;
    }
  }
  // The header may not be the whole truth (a GIF frame larger than its screen): check again.
  if (tooBig(rgba->w, rgba->h) || rgba->w <= 0 || rgba->h <= 0) {
    if (error.empty()) error = "a picture with no pixels";
    sdl->freeSurface(rgba);
    return false;
  }
  const int keepW = limits.keepWidth > 0 ? std::min(limits.keepWidth, rgba->w) : rgba->w;
  const int keepH = limits.keepHeight > 0 ? std::min(limits.keepHeight, rgba->h) : rgba->h;
  out.width = keepW;
  out.height = keepH;
  out.rgba.resize(static_cast<size_t>(keepW) * static_cast<size_t>(keepH) * 4);
  // A surface that must be locked has valid pixels only while it is, so src is taken after this.
  if (SDL_MUSTLOCK(rgba)) sdl->lockSurface(rgba);
  const auto* src = static_cast<const unsigned char*>(rgba->pixels);
  const size_t row = static_cast<size_t>(keepW) * 4;
  // With 100 rows of which 30 are kept, top is 70 and rows 70 to 99 are copied.
  const int top = rgba->h - keepH;  // rows run from the top; the kept ones end at the bottom
  // Copied row by row, since the pitch may be wider than the kept pixels.
  for (int y = 0; y < keepH; ++y)
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * row,
                src + static_cast<size_t>(top + y) * static_cast<size_t>(rgba->pitch), row);
  if (SDL_MUSTLOCK(rgba)) sdl->unlockSurface(rgba);
  sdl->freeSurface(rgba);
  return true;
}

}  // namespace sw
