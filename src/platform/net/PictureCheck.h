#pragma once
// Reads a downloaded picture's structure before any decoder sees it, so that a small file
// cannot make the decoder allocate or work far beyond what its size allows: every GIF frame's
// size is checked against the limits (the screen size in the header says nothing about the
// frames), and a PNG's chunks must be whole, end in IEND, and inflate to no more image data
// than its declared size needs.
#include <span>
#include <string>

namespace sw {

struct PictureLimits;

/// True when the PNG or GIF in `bytes` is sound for its declared size within `limits`; other
/// formats pass (their decoders size their work from the header). False with `error` saying
/// what is wrong.
bool checkPictureStructure(std::span<const unsigned char> bytes, const std::string& format, const PictureLimits& limits,
                           std::string& error);

}  // namespace sw
