#include "platform/input/Keyboard.h"

namespace sw {

void Keyboard::type(std::string_view typed) {
  if (!open_) return;
  for (char ch : typed) {
    if (ch != '\b') {
      text_ += ch;
      continue;
    }
    // Drop one whole UTF-8 character, not a byte of it.
    while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
    if (!text_.empty()) text_.pop_back();
  }
}

}  // namespace sw
