/*
 * Checks how a text is broken into lines and, where that is not enough, made smaller to fit a box.
 * Widths come from a simple measuring function passed to fitText, so expected results can be
 * worked out by hand and need no font. The fitted text is split back into lines, to test it
 * against the box, and into words, to prove that nothing was lost.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/TextFit.h"

namespace sw {
namespace {

// Every letter half as wide as it is high: widths are easy to reason about.
float halfWide(std::string_view line) { return 0.5f * static_cast<float>(line.size()); }

// A line break at the very end adds no empty line, and an empty text gives no lines at all.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Splits at any white space, so a space turned into a line break makes no difference, but a word
// cut in two does.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::stringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TEST(TextFitTest, LongTextsStayInsideTheirBoxWithEveryWord) {
  struct Case {
    const char* name;
    std::string text;
    float size, width, height;
    bool shrinks;
    size_t lines;  // 0: any number
  };
  const Case cases[] = {
      {"short text untouched", "Go back?", 0.5f, 5, 1, false, 1},
      {"sentence wraps at the width", "This surgery is locked, watch a video to open it", 0.5f, 5, 3, false, 0},
      {"too many lines shrink", "This surgery is locked, watch a short video to open it for good", 0.5f, 5, 1.2f, true, 0},
      {"one long word shrinks", "Abcdefghijklmnopqrstuvwxyzabcdefghijklmn", 0.5f, 3, 1, true, 1},
      {"paragraphs keep their breaks", "Leave the ward?\nSee you soon", 0.45f, 5, 2, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FittedText fit = fitText(c.text, c.size, c.width, c.height, halfWide);
    const auto lines = linesOf(fit.text);
    // Measured at the fitted size. The 40 letter word is 20 x size wide, so in a box 3 wide the
    // size must drop from 0.5 to 0.15 or less.
    for (const auto& l : lines) EXPECT_LE(halfWide(l) * fit.size, c.width + 1e-4f) << l;
    EXPECT_LE(static_cast<float>(lines.size()) * fit.size * kLineSpacing, c.height + 1e-4f);
    EXPECT_EQ(fit.size < c.size, c.shrinks) << fit.size;
    if (c.lines) {
      EXPECT_EQ(lines.size(), c.lines) << fit.text;
    }
    EXPECT_EQ(wordsOf(fit.text), wordsOf(c.text)) << "no word lost or split";
  }
}

TEST(TextFitTest, WrapsBeforeItShrinks) {
  // Two lines fit at full size: no shrinking is needed, only the break.
  const FittedText fit = fitText("Leave the ward", 0.5f, 3, 1.3f, halfWide);
  // On one line the 14 characters need 14 x 0.5 x 0.5 = 3.5, more than the 3 allowed; the first
  // nine need only 2.25.
  EXPECT_EQ(fit.text, "Leave the\nward");
  EXPECT_FLOAT_EQ(fit.size, 0.5f);
}

TEST(TextFitTest, NoBoxOrNoHeightLimit) {
  const std::string text = "A rather long line of text for a box";
  // A width or height of 0 means no limit in that direction.
  const FittedText free = fitText(text, 0.5f, 0, 0, halfWide);
  EXPECT_EQ(free.text, text);
  EXPECT_FLOAT_EQ(free.size, 0.5f);
  // Only a width: wrapped as far as it takes, never shrunk while words fit.
  const FittedText wide = fitText(text, 0.5f, 4, 0, halfWide);
  // The 36 characters are 9 wide at this size, so a width of 4 needs at least three lines.
  EXPECT_GT(linesOf(wide.text).size(), 2u);
  EXPECT_FLOAT_EQ(wide.size, 0.5f);
}

TEST(TextFitTest, AHopelessTextStopsAtTheSmallestSize) {
  const std::string huge(400, 'W');
  const FittedText fit = fitText(huge, 1.0f, 1, 1, halfWide);
  // The limit is a share of the size asked for, here 1. The text still overflows its box, but it
  // comes back whole and unbroken.
  EXPECT_FLOAT_EQ(fit.size, kSmallestShare);
  EXPECT_EQ(fit.text, huge);
}

TEST(TextFitTest, TheEstimateCountsLettersNotBytes) {
  EXPECT_FLOAT_EQ(estimateLineWidth("\xC3\xA9"), estimateLineWidth("e"));  // é is one letter
  EXPECT_LT(estimateLineWidth("iii"), estimateLineWidth("mmm"));
  EXPECT_FLOAT_EQ(estimateLineWidth(""), 0);
}

}  // namespace
}  // namespace sw
