#pragma once
// On a scene's ad loading panel: when the panel starts it asks for the placement's ad, the
// cross-promotion one when `showCrossPromo` is set, else the interstitial.
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;

class AdsLoadingBar : public Component {
 public:
  bool showCrossPromo = false;

  void start() override;
  /// Deactivates the panel (for the scene to bind, for example to the bar's animation end).
  void HideLoading();

  static void bind(Binder<AdsLoadingBar>& b);
};

}  // namespace sw
