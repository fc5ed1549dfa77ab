#include "platform/web/Libcxx13.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sw::libcxx13 {

namespace {

bool roundTrips(const char* text, double value, bool single) {
  if (single) return std::strtof(text, nullptr) == static_cast<float>(value);
  return std::strtod(text, nullptr) == value;
}

std::to_chars_result put(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

}  // namespace

// The shortest digits that read back as the same value, written as fixed or scientific,
// whichever is shorter (fixed on a tie): the rule of std::to_chars without a format.
std::to_chars_result shortest(char* first, char* last, double value, bool single) {
  if (single) value = static_cast<float>(value);
  if (std::isnan(value)) return put(first, last, std::signbit(value) ? "-nan" : "nan");
  if (std::isinf(value)) return put(first, last, value < 0 ? "-inf" : "inf");
  if (value == 0) return put(first, last, std::signbit(value) ? "-0" : "0");
  char buf[64];
  const int most = single ? 9 : 17;
  int precision = 1;
  for (; precision < most; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    if (roundTrips(buf, value, single)) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
  // buf: [-]d[.ddd]e(+|-)XX
  std::string text(buf);
  std::string sign;
  if (text[0] == '-') {
    sign = "-";
    text.erase(0, 1);
  }
  const size_t e = text.find('e');
  std::string digits = text.substr(0, e);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(text.c_str() + e + 1);
  const int n = static_cast<int>(digits.size());

  std::string fixed;
  if (exponent >= 0) {
    if (exponent + 1 >= n) {
      // A whole number is written with its exact digits, as libstdc++ does, not the
      // shortest ones padded with zeros: the same length either way.
      char whole[320];  // DBL_MAX has 309 digits
      std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
      fixed = whole;
    } else {
      fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    }
  } else {
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  std::string scientific = digits.substr(0, 1);
  if (n > 1) scientific += "." + digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  scientific += exp;
  return put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

// strtod's reading with std::from_chars's rules: no leading space or '+', no hexadecimal
// prefix, the pattern that `fmt` allows, the value left alone when out of range.
std::from_chars_result parse(const char* first, const char* last, double& value, std::chars_format fmt, bool single) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const char* body = p;
  size_t mantissa = 0;
  bool digits = false;
  while (p < last && *p >= '0' && *p <= '9') ++p, digits = true;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && *p >= '0' && *p <= '9') ++p, digits = true;
  }
  mantissa = static_cast<size_t>(p - first);
  if (!digits) {
    // inf, infinity, nan, nan(...), in any case
    auto matches = [&](const char* word) {
      const size_t len = std::strlen(word);
      if (static_cast<size_t>(last - body) < len) return false;
      for (size_t i = 0; i < len; ++i)
        if ((body[i] | 0x20) != word[i]) return false;
      return true;
    };
    if (matches("infinity") || matches("inf") || matches("nan")) {
      std::string text(first, last);
      char* end = nullptr;
      const double v = std::strtod(text.c_str(), &end);
      value = v;
      return {first + (end - text.c_str()), std::errc{}};
    }
    return {first, std::errc::invalid_argument};
  }
  const bool sci = (static_cast<unsigned>(fmt) & static_cast<unsigned>(std::chars_format::scientific)) != 0;
  const bool fix = (static_cast<unsigned>(fmt) & static_cast<unsigned>(std::chars_format::fixed)) != 0;
  size_t length = mantissa;
  if (sci && p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    const char* expDigits = q;
    while (q < last && *q >= '0' && *q <= '9') ++q;
    if (q > expDigits) length = static_cast<size_t>(q - first);
    else if (!fix) return {first, std::errc::invalid_argument};
  } else if (sci && !fix) {
    return {first, std::errc::invalid_argument};  // scientific alone needs its exponent
  }
  const std::string text(first, length);
  errno = 0;
  char* end = nullptr;
  const double v = single ? static_cast<double>(std::strtof(text.c_str(), &end)) : std::strtod(text.c_str(), &end);
  const std::from_chars_result r{first + (end - text.c_str()), std::errc{}};
  // Too large, or too small to be anything but zero; a subnormal result is a value all the same.
  if (errno == ERANGE && (v == 0 || std::isinf(v))) return {r.ptr, std::errc::result_out_of_range};
  value = v;
  return r;
}

}  // namespace sw::libcxx13
