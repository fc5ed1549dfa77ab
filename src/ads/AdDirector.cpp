#include "ads/AdDirector.h"

#include "platform/core/Engine.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/GameConfig.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RemoteSettings.h"

namespace sw {

AdDirector::~AdDirector() {
  // The class-wide instance must never outlive the component (or its engine) it names.
  const ComponentRef self = ref();
  if (instance.raw().engine() == self.engine() && instance.raw().id() == self.id()) instance = Ref<AdDirector>();
}

AdDirector* AdDirector::Instance(Engine& engine) {
  if (AdDirector* a = instance.get(); a && &a->engine() == &engine) return a;
  AdDirector* found = engine.findObjectOfType<AdDirector>();
  if (found) {
    instance = Ref<AdDirector>(found);
    found->gameObject().markSurvivesSceneLoad();
  }
  return found;
}

void AdDirector::awake() {
  AdDirector* registered = instance.get();
  if (!registered || registered == this) {
    instance = Ref<AdDirector>(this);
    applyConfiguredIds();
    initializeAds();
    gameObject().markSurvivesSceneLoad();
  } else {
    log("AdDirector: != instance");
    engine().destroy(gameObject());
  }
  if (!engine().services().internetReachable) {
    EnableCustomCP = false;
    EnableCustomBanner = false;
    EnableCustomIcon = false;
  }
}

void AdDirector::applyConfiguredIds() {
  const Services& s = engine().services();
  if (bundleIdentifier.empty()) bundleIdentifier = s.packageId;
  const GameConfig* config = s.config;
  if (!config) return;
  auto fill = [config](std::string& field, std::string_view path) {
    if (field.empty()) field = config->getString(path);
  };
  fill(bundleIdentifier, "packageId");
  fill(gPappId, "ads.appId");
  fill(gPBannerID, "ads.bannerId");
  fill(gPInterstitialID, "ads.interstitialId");
  fill(gPCrossPromoID, "ads.crossPromoId");
  fill(gPRewardedID, "ads.rewardedId");
}

void AdDirector::initializeAds() {}

void AdDirector::LogEvent(std::string eventString) {
  AnalyticsLog* analytics = engine().services().analytics;
  if (!analytics) {
    log("AdDirector: no analytics client, event \"" + eventString + "\" dropped");
    return;
  }
  analytics->logEvent(eventString, engine().time());
}

std::string AdDirector::ShowMoreFun() {
  std::string link;
  const auto account = static_cast<size_t>(gameAccount);
  const auto& names = EnumNames<GameAccount>::names;
  if (account < names.size()) {
    if (const GameConfig* config = engine().services().config)
      link = config->getString(std::string("links.moreGames.") + names[account]);
  }
  LogEvent("MoreFunBtnPressed");
  return link;
}

std::string AdDirector::ShowRateUs() {
  std::string link;
  if (const GameConfig* config = engine().services().config) {
    const std::string linkTemplate = config->getString("links.rateUs");
    if (!bundleIdentifier.empty() && !isValidPackageId(bundleIdentifier)) {
      // Never put text that is not a package id into a link the game opens.
      log("AdDirector: bundleIdentifier is not a store package id, no rate link");
    } else {
      link = buildStoreLink(linkTemplate, bundleIdentifier);
    }
  }
  LogEvent("RateUsBtnPressed");
  return link;
}

int AdDirector::getRateUsFrequency() const {
  const RemoteSettings* remote = engine().services().remote;
  return remote ? remote->getInt(kShowRateUsAfterTimes, kShowRateUsAfterTimesDefault) : kShowRateUsAfterTimesDefault;
}

bool AdDirector::isShowLoading() const {
  const RemoteSettings* remote = engine().services().remote;
  return (remote ? remote->getInt(kIsAdLoadingActive, kIsAdLoadingActiveDefault) : kIsAdLoadingActiveDefault) != 0;
}

bool AdDirector::isInternetAvailable() const { return engine().services().internetReachable; }

int AdDirector::adSceneSetting(std::string_view label) const {
  const RemoteSettings* remote = engine().services().remote;
  if (!remote) return kAdSceneDefault;
  return remote->getInt(std::string(kAdScenePrefix) + std::string(label), kAdSceneDefault);
}

void AdDirector::bind(Binder<AdDirector>& b) {
  b.field("isHideAds", &AdDirector::isHideAds);
  b.field("isTestAds", &AdDirector::isTestAds);
  b.field("isLog", &AdDirector::isLog);
  b.field("gPappId", &AdDirector::gPappId);
  b.field("gPBannerID", &AdDirector::gPBannerID);
  b.field("gPInterstitialID", &AdDirector::gPInterstitialID);
  b.field("gPCrossPromoID", &AdDirector::gPCrossPromoID);
  b.field("gPRewardedID", &AdDirector::gPRewardedID);
  b.field("bundleIdentifier", &AdDirector::bundleIdentifier);
  b.field("iOSappId", &AdDirector::iOSappId);
  b.field("iOSBannerID", &AdDirector::iOSBannerID);
  b.field("iOSInterstitialID", &AdDirector::iOSInterstitialID);
  b.field("iOSCrossPromoID", &AdDirector::iOSCrossPromoID);
  b.field("iOSRewardedID", &AdDirector::iOSRewardedID);
  b.field("iOSGameURL", &AdDirector::iOSGameURL);
  b.field("showBannerOnStart", &AdDirector::showBannerOnStart);
  b.field("admobBannerType", &AdDirector::admobBannerType);
  b.field("bannerPosition", &AdDirector::bannerPosition);
  b.field("gameAccount", &AdDirector::gameAccount);
  b.field("EnableCustomCP", &AdDirector::EnableCustomCP);
  b.field("EnableCustomBanner", &AdDirector::EnableCustomBanner);
  b.field("EnableCustomIcon", &AdDirector::EnableCustomIcon);
  b.field("isBannerOpened", &AdDirector::isBannerOpened);
  b.field("isHideAllBanner", &AdDirector::isHideAllBanner);
  b.field("noAd", &AdDirector::noAd);
  b.field("nimbusAdID", &AdDirector::nimbusAdID);
  b.field("adColonyAppID", &AdDirector::adColonyAppID);
  b.field("adColonyZoneID", &AdDirector::adColonyZoneID);
  b.field("adColonyZoneID2", &AdDirector::adColonyZoneID2);
  b.field("isInterShow", &AdDirector::isInterShow);
  b.field("isCPShow", &AdDirector::isCPShow);
  b.field("sceneNumber", &AdDirector::sceneNumber);
  b.field("isBannerShowed", &AdDirector::isBannerShowed);
}

SW_REGISTER_COMPONENT(AdDirector);

}  // namespace sw
