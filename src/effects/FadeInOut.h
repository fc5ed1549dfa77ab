#pragma once
// One fade of the object's sprite, in or out by a fixed alpha step per frame, after which the
// component switches itself off. Controllers set FadingIn or FadingOut and enable it.
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;
class SpriteRenderer;

/// The fade settings FadeInOut, FadeOut and FadeInOutNew share, in the order scenes list them.
struct FadeSettings {
  bool FadingOut = false;
  bool FadingIn = false;  // wins over FadingOut
  float alphaRate = 0;    // alpha change per frame

  /// The sprite on `object`; a missing one ends the step.
  static SpriteRenderer& sprite(const GameObject& object);
  /// Start and enable of the one-way fades: jump to the fade's starting alpha.
  void jumpToStart(SpriteRenderer& sprite) const;
  /// One frame of a one-way fade; disables `self` and clears the flag at the limit. The last
  /// step may leave alpha a little past 0 or 1: it is not clamped.
  void stepOneWay(SpriteRenderer& sprite, Component& self);

  template <class T>
  static void bindSettings(Binder<T>& b);
};

class FadeInOut : public Component, public FadeSettings {
 public:
  void start() override;
  void onEnable() override;
  void update() override;

  static void bind(Binder<FadeInOut>& b);
};

}  // namespace sw

#include "platform/core/Registry.h"

namespace sw {

template <class T>
void FadeSettings::bindSettings(Binder<T>& b) {
  b.field("FadingOut", &T::FadingOut);
  b.field("FadingIn", &T::FadingIn);
  b.field("alphaRate", &T::alphaRate);
}

}  // namespace sw
