#pragma once
// Reads a downloaded picture's structure before any decoder sees it, so that a small file
// cannot make the decoder allocate or work far beyond what its size allows: every GIF frame's
// size is checked against the limits (the screen size in the header says nothing about the
// frames), a PNG's chunks must be whole, end in IEND, and inflate to no more image data
// than its declared size needs, and a JPEG's segments must be whole, its one frame header
// within the limits, its scans long enough for that size, and the file must end in EOI.
#include <span>
#include <string>

namespace sw {

struct PictureLimits;

/// True when the PNG, GIF or JPEG in `bytes` is sound for its declared size within `limits`;
/// WebP passes (its decoder sizes its work from the header). False with `error` saying what
/// is wrong.
bool checkPictureStructure(std::span<const unsigned char> bytes, const std::string& format, const PictureLimits& limits,
                           std::string& error);

}  // namespace sw
