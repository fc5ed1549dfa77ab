#pragma once
// Fitting a text into a box: words are wrapped to the box's width, and when the lines still
// do not fit (a long word, too many lines) the letters shrink until they do. Shared by the
// world's text meshes and the canvas's texts, so a pop-up's message never spills out of it.
#include <functional>
#include <string>
#include <string_view>

namespace sw {

/// The width of one line (no '\n') with letters 1 unit high.
using MeasureLine = std::function<float(std::string_view line)>;

struct FittedText {
  std::string text;  // the lines, joined by '\n'
  float size = 0;    // letter height
};

/// Line height as a multiple of the letter height.
inline constexpr float kLineSpacing = 1.2f;
/// Letters never shrink below this share of the asked-for size: past it a text is unreadable
/// anyway, and it bounds the search.
inline constexpr float kSmallestShare = 0.25f;

/// `text` at letter height `size`, fitted into a box of `width` x `height` (same units). A
/// width of 0 or less means no box: the text is returned as it is. A height of 0 or less
/// only wraps and shrinks to the width. Words never break inside; '\n' always breaks.
FittedText fitText(std::string_view text, float size, float width, float height, const MeasureLine& measure);

/// A rough measure for when no font is at hand: average letter widths of a bold sans face.
float estimateLineWidth(std::string_view line);

}  // namespace sw
