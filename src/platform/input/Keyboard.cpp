#include "platform/input/Keyboard.h"

namespace sw {

namespace {

bool isContinuation(char ch) { return (static_cast<unsigned char>(ch) & 0xC0) == 0x80; }

int characters(std::string_view s) {
  int n = 0;
  for (char ch : s)
    if (!isContinuation(ch)) ++n;
  return n;
}

/// `s` cut to its first `limit` characters.
std::string firstCharacters(std::string s, int limit) {
  int n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (isContinuation(s[i])) continue;
    if (n++ == limit) {
      s.resize(i);
      break;
    }
  }
  return s;
}

}  // namespace

void Keyboard::open(std::string initial, int characterLimit) {
  limit_ = characterLimit > 0 ? characterLimit : 0;
  text_ = limit_ ? firstCharacters(std::move(initial), limit_) : std::move(initial);
  open_ = true;
}

void Keyboard::type(std::string_view typed) {
  if (!open_) return;
  // A character that would pass the limit is dropped whole, with its continuation bytes.
  bool dropping = false;
  for (char ch : typed) {
    if (ch != '\b') {
      if (isContinuation(ch)) {
        if (!dropping) text_ += ch;
        continue;
      }
      dropping = limit_ && characters(text_) >= limit_;
      if (!dropping) text_ += ch;
      continue;
    }
    dropping = false;
    // Drop one whole UTF-8 character, not a byte of it.
    while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
    if (!text_.empty()) text_.pop_back();
  }
}

}  // namespace sw
