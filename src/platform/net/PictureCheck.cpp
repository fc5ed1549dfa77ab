#include "platform/net/PictureCheck.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/net/PictureDecoder.h"

namespace sw {

namespace {

// The casts come before the shifts because a byte promotes to signed int, where a value of 0x80 or
// more shifted by 24 would not fit.
uint32_t be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint32_t le16(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }

// Bytes of filtered image data a PNG of this size and pixel layout holds: one filter byte per
// row, per pass when interlaced.
uint64_t pngDataSize(uint64_t w, uint64_t h, uint64_t bitsPerPixel, bool interlaced) {
  // An empty pass has no rows, so not even filter bytes. Otherwise bits round up to whole bytes:
  // 10 pixels at 1 bit take 2 bytes, 3 with the filter byte.
  auto rows = [&](uint64_t pw, uint64_t ph) { return pw == 0 || ph == 0 ? 0 : ph * (1 + (pw * bitsPerPixel + 7) / 8); };
  if (!interlaced) return rows(w, h);
  // Adam7: start and step of each pass, x then y.
  static constexpr int pass[7][4] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                                     {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};
  uint64_t total = 0;
  for (const auto& p : pass) {
    // Pixels of this pass across the width, rounded up. With start 4 and step 8, a width of 5
    // gives (5 - 4 + 7) / 8 = 1. The test for a width at or below the start keeps the unsigned
    // subtraction from wrapping.
    const uint64_t pw = w > uint64_t(p[0]) ? (w - p[0] + p[1] - 1) / p[1] : 0;
    const uint64_t ph = h > uint64_t(p[2]) ? (h - p[2] + p[3] - 1) / p[3] : 0;
    total += rows(pw, ph);
  }
  return total;
}

// The caller must have matched the 8-byte signature already: with fewer bytes the first `b.size()
// - at` would wrap round to a huge number.
bool checkPng(std::span<const unsigned char> b, std::string& error) {
  size_t at = 8;  // after the signature
  uint64_t needed = 0;
  bool header = false, end = false;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    error = "cannot check the png data";
    return false;
  }
  // Frees zlib's state on every return below, early or not.
  struct Closer {
    z_stream& z;
    ~Closer() { inflateEnd(&z); }
  } closer{z};
  std::array<unsigned char, 16384> scratch{};
  uint64_t inflated = 0;
  bool streamEnded = false;
  while (!end) {
    // A chunk takes at least 12 bytes: length, type and checksum, 4 each.
    if (b.size() - at < 12) {
      error = "cut-off png: no IEND chunk";
      return false;
    }
    const uint32_t len = be32(&b[at]);
    const unsigned char* type = &b[at + 4];
    // Subtracting from what is left, which is at least 12 here, avoids a sum with a length taken
    // from the file. It also keeps `at` within the file after the step at the end of the loop.
    if (len > b.size() - at - 12) {
      error = "cut-off png: a chunk runs past the end of the file";
      return false;
    }
    const unsigned char* data = &b[at + 8];
    if (!header) {
      if (std::memcmp(type, "IHDR", 4) != 0 || len != 13) {
        error = "broken png: it does not start with its header chunk";
        return false;
      }
      const uint64_t w = be32(data), h = be32(data + 4);
      const unsigned depth = data[8], colour = data[9], interlace = data[12];
      unsigned channels = 0;
      switch (colour) {
        case 0: case 3: channels = 1; break;
        case 2: channels = 3; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: break;
      }
      if (channels == 0 || depth == 0 || depth > 16 || interlace > 1) {
        error = "broken png header";
        return false;
      }
      // For example, 100 x 50 pixels in 8-bit RGBA need 50 * (1 + 400) = 20050 bytes.
      needed = pngDataSize(w, h, uint64_t(channels) * depth, interlace == 1);
      header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0 && !streamEnded) {
      // Inflate into a scratch buffer only to count: stop as soon as it passes what is needed.
      z.next_in = const_cast<unsigned char*>(data);
      // The zlib state carries over from chunk to chunk, since the IDAT chunks together hold one
      // compressed stream that may be split anywhere.
      z.avail_in = len;
      do {  // until zlib leaves room in the output: then this chunk's bytes are used up
        z.next_out = scratch.data();
        z.avail_out = static_cast<uInt>(scratch.size());
        const int rc = inflate(&z, Z_NO_FLUSH);
        inflated += scratch.size() - z.avail_out;
        // Tested after each buffer, so a tiny file that inflates enormously costs at most one
        // 16384-byte buffer beyond what is needed.
        if (inflated > needed) {
          error = "broken png: its image data is larger than its declared size needs";
          return false;
        }
        if (rc == Z_STREAM_END) {
          streamEnded = true;
        } else if (rc == Z_BUF_ERROR) {
          break;  // no progress without the next chunk's bytes
        } else if (rc != Z_OK) {
          error = "broken png: its image data does not inflate";
          return false;
        }
      } while (!streamEnded && z.avail_out == 0);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      end = true;
    }
    at += 12 + size_t(len);
  }
  // The count alone is not enough: zlib reports the stream's end only once its closing checksum
  // has matched.
  if (!streamEnded || inflated != needed) {
    error = "broken png: its image data is shorter than its declared size needs";
    return false;
  }
  return true;
}

bool checkGif(std::span<const unsigned char> b, const PictureLimits& limits, std::string& error) {
  auto cut = [&] {
    error = "cut-off gif";
    return false;
  };
  size_t at = 13;  // header and logical screen descriptor
  if (b.size() < at) return cut();
  auto skipColourTable = [&](unsigned flags) {
    // The low three bits give the table's size: flags 0x87 mean 2^8 = 256 colours of 3 bytes, so
    // 768 bytes. This may carry `at` past the end, so the result has to be tested before the next
    // read.
    if (flags & 0x80) at += 3 * (size_t(1) << ((flags & 0x07) + 1));
    return at <= b.size();
  };
  // Steps over a chain of sub-blocks, each a count byte followed by that many bytes, up to and
  // including the zero count that closes it.
  auto skipSubBlocks = [&] {
    while (true) {
      if (at >= b.size()) return false;
      const size_t n = b[at++];
      if (n == 0) return true;
      if (n > b.size() - at) return false;
      at += n;
    }
  };
  if (!skipColourTable(b[10])) return cut();
  int frames = 0;
  // Running out of bytes exactly between two blocks ends the walk as the trailer does; the frame
  // count then decides.
  while (at < b.size()) {
    const unsigned char kind = b[at++];
    if (kind == 0x3B) break;  // trailer
    if (kind == 0x21) {       // extension: label, then sub-blocks
      if (at >= b.size()) return cut();
      ++at;
      if (!skipSubBlocks()) return cut();
    } else if (kind == 0x2C) {  // image descriptor
      if (b.size() - at < 9) return cut();
      const uint32_t left = le16(&b[at]), top = le16(&b[at + 2]), w = le16(&b[at + 4]), h = le16(&b[at + 6]);
      // The offset counts too: a frame 200 wide at left 4000 reaches 4200 and fails a limit of
      // 4096. Two 16-bit values cannot overflow the 32-bit sum.
      if (left + w > uint32_t(limits.maxWidth) || top + h > uint32_t(limits.maxHeight)) {
        error = "a gif frame of " + std::to_string(w) + " x " + std::to_string(h) + " pixels at (" + std::to_string(left) +
                ", " + std::to_string(top) + ") is larger than " + std::to_string(limits.maxWidth) + " x " +
                std::to_string(limits.maxHeight);
        return false;
      }
      const unsigned flags = b[at + 8];
      at += 9;
      if (!skipColourTable(flags)) return cut();
      if (at >= b.size()) return cut();
      ++at;  // the LZW code size
      if (!skipSubBlocks()) return cut();
      ++frames;
    } else {
      error = "broken gif: an unknown block";
      return false;
    }
  }
  if (frames == 0) {
    error = "a gif with no frames";
    return false;
  }
  return true;
}


uint32_t be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }

// Walks the markers: start of image, segments that stay within the file, one frame header
// sized within the limits before any scan, scans, and an end-of-image marker. The scans'
// entropy-coded bytes must also be enough for the declared size: every 8 x 8 block of every
// component codes at least its DC value, one bit or more with Huffman coding, so a 4096 x
// 4096 claim over a few bytes of data is a lie the decoder would fill with grey.
bool checkJpeg(std::span<const unsigned char> b, const PictureLimits& limits, std::string& error) {
  auto cut = [&](const char* what) {
    error = std::string("cut-off jpeg: ") + what;
    return false;
  };
  auto broken = [&](const std::string& what) {
    error = "broken jpeg: " + what;
    return false;
  };
  if (b.size() < 2 || b[0] != 0xFF || b[1] != 0xD8) return broken("it does not start with a start-of-image marker");
  size_t at = 2;
  bool frame = false, arithmetic = false;
  int scans = 0;
  uint64_t blocks = 0, scanBytes = 0;
  while (true) {
    if (at >= b.size()) return cut("no end-of-image marker");
    if (b[at] != 0xFF) return broken("stray bytes where a marker should be");
    while (at < b.size() && b[at] == 0xFF) ++at;  // fill bytes
    if (at >= b.size()) return cut("no end-of-image marker");
    const unsigned char m = b[at++];
    if (m == 0xD9) break;  // end of image
    if (m == 0xD8 || m == 0x00) return broken("a misplaced marker");
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
    if (b.size() - at < 2) return cut("a segment runs past the end of the file");
    const size_t len = be16(&b[at]);
    if (len < 2) return broken("a segment with a length below 2");
    if (len > b.size() - at) return cut("a segment runs past the end of the file");
    const unsigned char* seg = &b[at + 2];
    const bool isFrame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (isFrame) {
      if (frame) return broken("more than one frame header");
      if (len < 8) return broken("a short frame header");
      const uint32_t h = be16(seg + 1), w = be16(seg + 3), n = seg[5];
      if (len != 8 + 3 * size_t(n) || n == 0) return broken("a frame header that does not match its components");
      if (w == 0 || h == 0) return broken("a frame header with no size");
      if (w > uint32_t(limits.maxWidth) || h > uint32_t(limits.maxHeight)) {
        error = std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " + std::to_string(limits.maxWidth) +
                " x " + std::to_string(limits.maxHeight);
        return false;
      }
      unsigned hmax = 1, vmax = 1;
      for (uint32_t c = 0; c < n; ++c) {
        const unsigned hs = seg[6 + 3 * c + 1] >> 4, vs = seg[6 + 3 * c + 1] & 0x0F;
        if (hs < 1 || hs > 4 || vs < 1 || vs > 4) return broken("a component with a bad sampling factor");
        hmax = std::max(hmax, hs);
        vmax = std::max(vmax, vs);
      }
      for (uint32_t c = 0; c < n; ++c) {
        const unsigned hs = seg[6 + 3 * c + 1] >> 4, vs = seg[6 + 3 * c + 1] & 0x0F;
        const uint64_t cw = (uint64_t(w) * hs + hmax - 1) / hmax, ch = (uint64_t(h) * vs + vmax - 1) / vmax;
        blocks += ((cw + 7) / 8) * ((ch + 7) / 8);
      }
      arithmetic = m >= 0xC9;  // SOF9 to SOF15 but the DHT/JPG/DAC markers left out above
      frame = true;
    }
    at += len;
    if (m == 0xDA) {  // start of scan: entropy-coded data up to the next marker
      if (!frame) return broken("scan data before the frame header");
      ++scans;
      const size_t start = at;
      while (true) {
        if (at + 1 >= b.size()) return cut("no end-of-image marker");
        if (b[at] == 0xFF && b[at + 1] != 0x00 && !(b[at + 1] >= 0xD0 && b[at + 1] <= 0xD7) && b[at + 1] != 0xFF) break;
        ++at;
      }
      scanBytes += at - start;
    }
  }
  if (!frame) return broken("no frame header");
  if (scans == 0) return broken("no scan data");
  if (!arithmetic && scanBytes * 8 < blocks) return broken("its scan data is too short for its declared size");
  return true;
}

}  // namespace

bool checkPictureStructure(std::span<const unsigned char> bytes, const std::string& format, const PictureLimits& limits,
                           std::string& error) {
  if (format == "png") return checkPng(bytes, error);
  if (format == "gif") return checkGif(bytes, limits, error);
  if (format == "jpeg") return checkJpeg(bytes, limits, error);
  return true;
}

}  // namespace sw
