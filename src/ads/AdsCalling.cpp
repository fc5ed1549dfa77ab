#include "ads/AdsCalling.h"

#include <string>

#include "ads/AdDirector.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"

namespace sw {

namespace {

// AdDirector's network-ad operations are called directly once they exist; until then by
// name when bound, else the call is logged as not available.
template <class D>
void callPlain(D& d, const char* name) {
  if (!d.engine().callMethod(d, name)) d.engine().log(std::string("AdsCalling: AdDirector has no ") + name);
}

template <class D>
void showBanner(D& d) {
  if constexpr (requires { d.ShowBanner(); }) d.ShowBanner();
  else callPlain(d, "ShowBanner");
}

template <class D>
void showInterstitial(D& d, const std::string& label) {
  if constexpr (requires { d.ShowInterstitial(label); }) (void)d.ShowInterstitial(label);
  else d.engine().log("AdsCalling: AdDirector has no ShowInterstitial; placement \"" + label + "\" skipped");
}

template <class D>
void showCrossPromotion(D& d, const std::string& label) {
  if constexpr (requires { d.ShowCrossPromotion(label); }) (void)d.ShowCrossPromotion(label);
  else d.engine().log("AdsCalling: AdDirector has no ShowCrossPromotion; placement \"" + label + "\" skipped");
}

template <class D>
void showRewardBasedVideo(D& d) {
  if constexpr (requires { d.ShowRewardBasedVideo(); }) d.ShowRewardBasedVideo();
  else callPlain(d, "ShowRewardBasedVideo");
}

AdDirector* director(Engine& engine) {
  AdDirector* d = AdDirector::Instance(engine);
  if (!d) engine.log("AdsCalling: no AdDirector in this run");
  return d;
}

}  // namespace

AdsCalling& AdsCalling::Instance() {
  if (!instance) instance.reset(new AdsCalling());
  return *instance;
}

void AdsCalling::ShowBanner(Engine& engine) {
  if (AdDirector* d = director(engine)) showBanner(*d);
}

void AdsCalling::HideBanner(Engine& engine) {
  AdDirector* d = director(engine);
  if (!d || !d->bannerView) return;
  d->bannerView->destroy();
  d->bannerView.reset();
}

void AdsCalling::ShowInterstitial(Engine& engine) {
  if (AdDirector* d = director(engine)) showInterstitial(*d, kInterstitialLabel);
}

void AdsCalling::ShowCrossPromotion(Engine& engine) {
  if (AdDirector* d = director(engine)) showCrossPromotion(*d, kCrossPromoLabel);
}

void AdsCalling::ShowRewardBasedVideo(Engine& engine) {
  if (AdDirector* d = director(engine)) showRewardBasedVideo(*d);
}

}  // namespace sw
