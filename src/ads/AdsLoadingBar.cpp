/*
 * Asks for one ad as soon as its panel starts, and lets the scene switch the panel off again
 * through the bound name "HideLoading".
 */
#include "ads/AdsLoadingBar.h"

#include "ads/AdsCalling.h"
#include "platform/core/Engine.h"

namespace sw {

void AdsLoadingBar::start() {
  if (showCrossPromo) AdsCalling::Instance(engine()).ShowCrossPromotion();
  else AdsCalling::Instance(engine()).ShowInterstitial();
}

void AdsLoadingBar::HideLoading() { gameObject().setActive(false); }

void AdsLoadingBar::bind(Binder<AdsLoadingBar>& b) {
  b.field("showCrossPromo", &AdsLoadingBar::showCrossPromo);
  b.method("HideLoading", &AdsLoadingBar::HideLoading);
}

SW_REGISTER_COMPONENT(AdsLoadingBar);

}  // namespace sw
