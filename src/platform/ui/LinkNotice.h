#pragma once
// A short note near the bottom of the screen, shown for a moment and gone by itself: the
// answer of a link button whose link is not set ("Coming soon!"), so the tap is not lost.
#include <string>

#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;
class Engine;

class LinkNotice : public Component {
 public:
  static constexpr const char* kObjectName = "LinkNotice";
  static constexpr float kSeconds = 2.0f;

  /// Shows `text` (replacing a note still on screen).
  static void show(Engine& engine, const std::string& text);
  void Hide();

  static void bind(Binder<LinkNotice>& b);
};

}  // namespace sw
