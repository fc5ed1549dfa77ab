/*
 * Passes the placeholder's close and tap calls on to the ad network; network() answers null once
 * that network is gone, so late calls do nothing.
 */
#include "platform/ads/AdOverlay.h"

#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"

namespace sw {

void AdOverlay::CloseAd() {
  if (AdNetwork* n = network()) n->closeShownAd();
}

void AdOverlay::ClickAd() {
  if (AdNetwork* n = network()) n->clickShownAd();
}

void AdOverlay::bind(Binder<AdOverlay>& b) {
  b.method("CloseAd", &AdOverlay::CloseAd);
  b.method("ClickAd", &AdOverlay::ClickAd);
}

SW_REGISTER_COMPONENT(AdOverlay);

}  // namespace sw
