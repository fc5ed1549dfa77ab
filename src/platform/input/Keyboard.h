#pragma once
// The on-screen keyboard as the game sees it: opened with a starting text, then its current
// text is read each frame. The window feeds it SDL text input; scripts feed it with `type`.
#include <string>
#include <string_view>

namespace sw {

class Keyboard {
 public:
  /// Opens the keyboard with `initial` as its text.
  void open(std::string initial) {
    text_ = std::move(initial);
    open_ = true;
  }
  void close() { open_ = false; }
  bool isOpen() const { return open_; }
  const std::string& text() const { return text_; }
  /// Typed text: characters are appended; '\b' removes the last character (UTF-8 aware).
  /// Ignored while the keyboard is closed.
  void type(std::string_view typed);

 private:
  std::string text_;
  bool open_ = false;
};

}  // namespace sw
