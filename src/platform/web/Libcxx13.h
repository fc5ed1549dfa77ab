#pragma once
// What the browser build's libc++ 13 lacks of C++20 and the game uses: floating-point
// std::to_chars and std::from_chars, and std::bit_cast. The web build includes this before
// every file (its <coroutine> is in libcxx13/ beside it); with a newer libc++ it adds nothing.
// The results match libstdc++'s byte for byte (Libcxx13Test compares them on the desktop).
#include <charconv>
#include <cstring>
#include <type_traits>

namespace sw::libcxx13 {

std::to_chars_result shortest(char* first, char* last, double value, bool single);
std::from_chars_result parse(const char* first, const char* last, double& value, std::chars_format fmt, bool single);

}  // namespace sw::libcxx13

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

inline to_chars_result to_chars(char* first, char* last, double value) {
  return sw::libcxx13::shortest(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return sw::libcxx13::shortest(first, last, value, true);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  return sw::libcxx13::parse(first, last, value, fmt, false);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
  double wide = 0;
  const auto r = sw::libcxx13::parse(first, last, wide, fmt, true);
  if (r.ec == errc{}) value = static_cast<float>(wide);
  return r;
}

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
