/*
 * Wraps text greedily and, if the result is too wide or too high, retries with smaller letters.
 * Line widths come from the caller's measure, in letter heights, so each retry compares against
 * the box width divided by the current size.
 */
#include "platform/ui/TextFit.h"

#include <algorithm>
#include <vector>

namespace sw {

namespace {

// Empty parts are kept: "a\n\nb" gives three, so wrap() preserves blank lines. An empty string
// gives one empty part.
std::vector<std::string_view> splitOn(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  while (true) {
    const size_t at = s.find(sep, from);
    parts.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

/// Greedy wrap of every paragraph to `limit` (in letter heights); the widest line's width.
std::vector<std::string> wrap(std::string_view text, float limit, const MeasureLine& measure, float& widest) {
  std::vector<std::string> lines;
  widest = 0;
  for (std::string_view paragraph : splitOn(text, '\n')) {
    std::string line;
    for (std::string_view word : splitOn(paragraph, ' ')) {
      // Runs of spaces give empty words, so they shrink to one space.
      if (word.empty()) continue;
      std::string candidate = line.empty() ? std::string(word) : line + ' ' + std::string(word);
      // A word that is too long by itself still gets a line; `widest` then exceeds the limit,
      // which tells fitText() to shrink.
      if (!line.empty() && measure(candidate) > limit) {
        widest = std::max(widest, measure(line));
        lines.push_back(std::move(line));
        line = std::string(word);
      } else {
        line = std::move(candidate);
      }
    }
    widest = std::max(widest, measure(line));
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace

FittedText fitText(std::string_view text, float size, float width, float height, const MeasureLine& measure) {
  if (width <= 0 || size <= 0 || text.empty()) return {std::string(text), size};
  const float smallest = size * kSmallestShare;
  float s = size;
  while (true) {
    float widest = 0;
    // A smaller size also widens the limit: width 10 allows 5 letter heights at size 2, and about
    // 5.43 at 1.84.
    const auto lines = wrap(text, width / s, measure, widest);
    const bool fitsWide = widest * s <= width;
    const bool fitsHigh = height <= 0 || static_cast<float>(lines.size()) * s * kLineSpacing <= height;
    // At the smallest size the text is returned even if it still overflows.
    if ((fitsWide && fitsHigh) || s <= smallest) return {join(lines), s};
    // The max lands exactly on the smallest size, so the loop ends after at most 17 reductions.
    s = std::max(smallest, s * 0.92f);
  }
}

// "Will" measures 0.95 + 3 * 0.32 = 1.91. An accented letter of two bytes counts once, as 0.62 for
// its first byte.
float estimateLineWidth(std::string_view line) {
  float w = 0;
  for (unsigned char c : line) {
    if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte belongs to the letter before
    if (c == ' ' || c == 'i' || c == 'l' || c == 'I' || c == '.' || c == ',' || c == '!' || c == '\'') w += 0.32f;
    else if (c == 'm' || c == 'w' || c == 'M' || c == 'W') w += 0.95f;
    else if (c >= 'A' && c <= 'Z') w += 0.72f;
    else w += 0.62f;
  }
  return w;
}

}  // namespace sw
