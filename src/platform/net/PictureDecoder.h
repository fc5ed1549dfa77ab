#pragma once
// Turns a downloaded picture file into pixels, with SDL2_image (loaded by the first decode,
// see SdlImageLibrary.h; without it every decode fails, saying why). Only the raster formats a
// picture server sends are read (PNG, JPEG, GIF, WebP), recognised by their first bytes and
// never by the address; anything else is refused without being parsed. The size is read
// from the file's header before decoding, so an oversized picture costs no decode; the
// decoded surface is checked again.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sw {

/// Pixels in RGBA order, 4 bytes each, rows from the top.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

struct PictureLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
  /// The largest picture its place can show, 0 for no such bound: a larger one is refused
  /// from its header, never decoded, in words of its own.
  int shownWidth = 0;
  int shownHeight = 0;
  /// What is kept of the decoded picture: this many pixels from its bottom-left corner,
  /// where sprite cuts start (0: the whole width or height). Cut as soon as it is decoded,
  /// so the rest is never kept.
  int keepWidth = 0;
  int keepHeight = 0;
};

/// "png", "jpeg", "gif", "webp", or empty for anything else.
std::string sniffPictureFormat(std::span<const unsigned char> bytes);

/// The width and height written in the header of a PNG, JPEG, GIF or WebP file; false when
/// the header cannot be read.
bool readPictureSize(std::span<const unsigned char> bytes, int& width, int& height);

/// Decodes `bytes`, keeping the part `limits` asks for. False, with `error` saying why, for an
/// unknown format, a broken file or a picture larger than `limits`.
bool decodePicture(std::span<const unsigned char> bytes, DecodedPicture& out, std::string& error,
                   PictureLimits limits = {});

/// False when the picture decoder's library (SDL2_image) cannot be loaded.
bool pictureDecoderAvailable();

}  // namespace sw
