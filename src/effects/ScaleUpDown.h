#pragma once
// A scale pulse (the usual hint on a waiting tool) or a one-shot scale, started when the
// object starts and each time the component is enabled.
#include "platform/core/Component.h"
#include "platform/tween/TweenManager.h"

namespace sw {

template <class T>
class Binder;

/// The scale settings ScaleUpDown and ScaleUpDownNew share, in the order scenes list them.
struct ScaleSettings {
  float xScale = 0;  // target scale (scale-to) or amount (scale-by)
  float yScale = 0;
  float time = 0;    // seconds for one scale, one leg of a pulse
  bool ScaleToFlag = false;
  bool ScaleByFlag = false;
  bool ScaleToOnceFlag = false;

  /// A linear scale on x and y (z kept) to or by (xScale, yScale) over `time`.
  TweenRequest scale(TweenKind kind, LoopMode loop) const;

  template <class T>
  static void bindSettings(Binder<T>& b);
};

class ScaleUpDown : public Component, public ScaleSettings {
 public:
  using ScaleSettings::time;  // the field, not Component::time()

  void start() override;
  void onEnable() override;

  static void bind(Binder<ScaleUpDown>& b);

 private:
  void startScale();
};

}  // namespace sw

#include "platform/core/Registry.h"

namespace sw {

template <class T>
void ScaleSettings::bindSettings(Binder<T>& b) {
  b.field("xScale", &T::xScale);
  b.field("yScale", &T::yScale);
  b.field("time", &T::time);
  b.field("ScaleToFlag", &T::ScaleToFlag);
  b.field("ScaleByFlag", &T::ScaleByFlag);
  b.field("ScaleToOnceFlag", &T::ScaleToOnceFlag);
}

}  // namespace sw
