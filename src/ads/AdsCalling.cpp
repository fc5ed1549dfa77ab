/*
 * Passes a scene script's ad requests on to the engine's AdDirector, which is looked up anew on
 * each call. No ad state is kept here, so a request made while there is no AdDirector is logged
 * and dropped, not queued for later.
 */
#include "ads/AdsCalling.h"

#include "ads/AdDirector.h"
#include "platform/core/Engine.h"

namespace sw {

namespace {

AdDirector* director(Engine& engine) {
  AdDirector* d = AdDirector::Instance(engine);
  if (!d) engine.log("AdsCalling: no AdDirector in this run");
  return d;
}

}  // namespace

AdsCalling& AdsCalling::Instance(Engine& engine) { return engine.services().state.get<AdsCalling>(engine); }

void AdsCalling::ShowBanner() {
  if (AdDirector* d = director(engine_)) d->ShowBanner();
}

void AdsCalling::HideBanner() {
  if (AdDirector* d = director(engine_)) d->HideBanner();
}

void AdsCalling::ShowInterstitial() {
  // The returned flag is dropped on purpose, as this method has no result for its caller.
  if (AdDirector* d = director(engine_)) (void)d->ShowInterstitial(kInterstitialLabel);
}

void AdsCalling::ShowCrossPromotion() {
  if (AdDirector* d = director(engine_)) (void)d->ShowCrossPromotion(kCrossPromoLabel);
}

void AdsCalling::ShowRewardBasedVideo() {
  if (AdDirector* d = director(engine_)) d->ShowRewardBasedVideo();
}

}  // namespace sw
