#pragma once
// The on-screen keyboard as the game sees it: opened with a starting text, then its current
// text is read each frame. The window feeds it SDL text input; scripts feed it with `type`.
#include <string>
#include <string_view>

namespace sw {

class Keyboard {
 public:
  /// Opens the keyboard with `initial` as its text. A `characterLimit` above 0 caps the
  /// text at that many characters (not bytes): typing past it is ignored, as on a phone.
  void open(std::string initial, int characterLimit = 0);
  void close() { open_ = false; }
  bool isOpen() const { return open_; }
  const std::string& text() const { return text_; }
  int characterLimit() const { return limit_; }
  /// Typed text: characters are appended; '\b' removes the last character (UTF-8 aware).
  /// Ignored while the keyboard is closed.
  void type(std::string_view typed);

 private:
  std::string text_;
  bool open_ = false;
  int limit_ = 0;
};

}  // namespace sw
