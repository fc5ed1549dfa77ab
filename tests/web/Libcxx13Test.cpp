// The browser build's stand-ins for floating-point std::to_chars and std::from_chars must
// write and read exactly what libstdc++ does, or its traces would differ from the desktop's.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/web/Libcxx13.h"

namespace sw::libcxx13 {
namespace {

// Checks shortest and parse against the standard library's to_chars and from_chars, which serve as
// the reference. The helpers native and ours turn one value into text by each route, so the
// writing tests only compare strings, for chosen values and for seeded random bit patterns. The
// reading test compares error code, stop position and value, and the last test joins both halves
// by parsing what shortest wrote.
std::string native(double v, bool single) {
  char buf[64];
  // The cast picks the float overload: 0.1 as a float gives "0.1", while the same float widened to
  // double would give "0.10000000149011612".
  const auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v)) : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string ours(double v, bool single) {
  char buf[64];
  const auto r = shortest(buf, buf + sizeof buf, v, single);
  EXPECT_EQ(r.ec, std::errc{});
  return std::string(buf, r.ptr);
}

TEST(Libcxx13, ShortestFormMatchesTheNativeOneOnChosenValues) {
  const std::vector<double> values = {0.0, -0.0, 1, -1, 0.5, 0.1, 1.0 / 3, 2.0 / 3, 100, 1e5, 123456789, 1e15, 1e16,
                                      1e17, 1e20, 1e21, 1e22, 1e-4, 1e-5, 1.5e-5, 0.0001234, 1e-7, 5e-324, 1.7976931348623157e308,
                                      std::numeric_limits<double>::min(), 0.016666666666666666, 3.14159, 60, 1600, 900,
                                      -2147483648.0, 2147483647.0, 0.3, 4.35, 1e300, 123.456e-300,
                                      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double v : values) {
    EXPECT_EQ(ours(v, false), native(v, false)) << v;
    // Keeps the cast to float within its normal range: 1e300 would overflow and 5e-324 would
    // become zero, so both are compared as doubles only. Infinities fail the first test too; zeros
    // are let in by name.
    if (std::abs(v) < 3e38 && (v == 0 || std::abs(v) > 1e-37)) {
      EXPECT_EQ(ours(v, true), native(v, true)) << v;
    }
  }
}

TEST(Libcxx13, ShortestFormMatchesTheNativeOneOnRandomBits) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // An exponent of all ones means infinity or NaN. Skipping here also skips the float check for
    // this round.
    if (!std::isfinite(d)) continue;
    ASSERT_EQ(ours(d, false), native(d, false)) << bits;
    const uint32_t fbits = static_cast<uint32_t>(bits);
    float f;
    std::memcpy(&f, &fbits, sizeof f);
    if (!std::isfinite(f)) continue;
    ASSERT_EQ(ours(f, true), native(f, true)) << fbits;
  }
}

TEST(Libcxx13, ShortestFormSaysWhenTheBufferIsTooSmall) {
  // A third needs 18 characters, "0.3333333333333333", so three cannot hold it.
  char buf[3];
  const auto r = shortest(buf, buf + sizeof buf, 1.0 / 3, false);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
}

// The format can change the outcome for one text: "1e5" reads as 1 in fixed, stopping before the
// e, but as 100000 in scientific, where "15" fails for lack of an exponent.
struct ParseCase {
  const char* text;
  std::chars_format fmt;
};

TEST(Libcxx13, ReadingMatchesTheNativeOne) {
  const std::vector<ParseCase> cases = {
      {"1.5", std::chars_format::general},   {"-2.25e3", std::chars_format::general}, {"1e", std::chars_format::general},
      {"1e+", std::chars_format::general},   {" 1", std::chars_format::general},      {"+1", std::chars_format::general},
      {"0x1p3", std::chars_format::general}, {".5", std::chars_format::general},      {"5.", std::chars_format::general},
      {".", std::chars_format::general},     {"-", std::chars_format::general},       {"", std::chars_format::general},
      {"inf", std::chars_format::general},   {"-Infinity", std::chars_format::general}, {"nan", std::chars_format::general},
      {"1e400", std::chars_format::general}, {"12abc", std::chars_format::general},   {"3.0f", std::chars_format::general},
      {"1e5", std::chars_format::fixed},     {"1e5", std::chars_format::scientific},  {"15", std::chars_format::scientific},
      {"0.000001", std::chars_format::general}, {"123456789012345678901234567890", std::chars_format::general},
  };
  for (const auto& c : cases) {
    const char* end = c.text + std::strlen(c.text);
    // No case text reads as -7, so a changed b shows that parse wrote to it.
    double a = -7, b = -7;
    const auto n = std::from_chars(c.text, end, a, c.fmt);
    const auto o = parse(c.text, end, b, c.fmt, false);
    EXPECT_EQ(o.ec, n.ec) << '"' << c.text << '"';
    EXPECT_EQ(o.ptr - c.text, n.ptr - c.text) << '"' << c.text << '"';
    // NaN never equals itself, so for "nan" only the code and stop position are compared.
    if (n.ec == std::errc{} && !std::isnan(a)) {
      EXPECT_EQ(b, a) << '"' << c.text << '"';
    }
    if (n.ec != std::errc{}) {
      EXPECT_EQ(b, -7) << "left alone on failure: \"" << c.text << '"';
    }
  }
}

TEST(Libcxx13, WrittenValuesReadBackExactly) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 5000; ++i) {
    const uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    const std::string text = ours(d, false);
    double back = 0;
    const auto r = parse(text.data(), text.data() + text.size(), back, std::chars_format::general, false);
    ASSERT_EQ(r.ec, std::errc{}) << text;
    // Exact equality is right here, since the shortest form still identifies one double.
    ASSERT_EQ(back, d) << text;
  }
}

}  // namespace
}  // namespace sw::libcxx13
