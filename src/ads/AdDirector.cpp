/*
 * Runs the game's ads from one component that outlives its scene: at start it fills in ids,
 * subscribes to the network's events and requests the first ads, after which show calls and
 * network events drive it. A full-screen placement passes the remote setting for its label, a
 * check that something can be shown and the children's rules, then a coroutine shows the network
 * ad or the custom offer behind a loading overlay and requests the next ad. A banner load puts the
 * banner in place; a failure leads to the custom banner or a delayed retry. Under the children's
 * rules a per-frame update counts finished treatments and hides a blocked banner. Ids must be
 * filled before the first request, because a request with an empty id ends early.
 */
#include "ads/AdDirector.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ads/RemoteAds.h"
#include "platform/ads/AdNetwork.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/ParentalGate.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIElement.h"
#include "scenes/TreatmentController.h"
#include "session/ParentsSettings.h"
#include "session/Prefs.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/GameConfig.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RemoteSettings.h"

namespace sw {

// The scene search runs just while the slot is empty. A component found that way gets the same two
// steps as in awake, the slot and survival of scene loads, so a caller that comes before its awake
// already gets a registered object.
AdDirector* AdDirector::Instance(Engine& engine) {
  if (AdDirector* a = engine.singletons().get<AdDirector>()) return a;
  AdDirector* found = engine.findObjectOfType<AdDirector>();
  if (found) {
    engine.singletons().claim(*found);
    found->gameObject().markSurvivesSceneLoad();
  }
  return found;
}

void AdDirector::awake() {
  // The winner of the slot does the whole set-up, and the order matters: ids first, because
  // initializeAds passes them on, and the scene noted early, so that the first scene is the
  // baseline for counting treatments. A loser subscribes to nothing, so the shared video never
  // gets a second set of handlers from it.
  if (engine().singletons().claim(*this)) {
    applyConfiguredIds();
    noteScene();
    // The parents' rules act from the first scene of a run; this is the object every run starts with.
    parents::ensureRules(engine());
    initializeAds();
    gameObject().markSurvivesSceneLoad();
  } else {
    log("AdDirector: != instance");
    engine().destroy(gameObject());
  }
  // Being offline at this moment switches off the custom content alone; the network requests above
  // have already been made. setCustomContent can switch all three on again later.
  if (!engine().services().internetReachable) {
    EnableCustomCP = false;
    EnableCustomBanner = false;
    EnableCustomIcon = false;
  }
}

// --- banner state ----------------------------------------------------------------------------

namespace {

// Packs two independent facts into one state. Opened and hidden gives AllHiddenLoaded, opened
// alone NetworkLoaded, hidden alone AllHidden, neither Open. isBannerOpened and isHideAllBanner
// are the reverse mapping, so a new state has to be added to all three.
BannerState bannerStateOf(bool opened, bool hidden) {
  if (hidden) return opened ? BannerState::AllHiddenLoaded : BannerState::AllHidden;
  return opened ? BannerState::NetworkLoaded : BannerState::Open;
}

}  // namespace

bool AdDirector::isBannerOpened() const {
  return bannerState_ == BannerState::NetworkLoaded || bannerState_ == BannerState::AllHiddenLoaded;
}

bool AdDirector::isHideAllBanner() const {
  return bannerState_ == BannerState::AllHidden || bannerState_ == BannerState::AllHiddenLoaded;
}

// Each setter replaces its own fact and reads the other back from the current state. From
// AllHiddenLoaded, setHideAllBanner(false) therefore gives NetworkLoaded, not Open: the loaded
// banner is remembered while banners are hidden.
void AdDirector::setBannerOpened(bool opened) { bannerState_ = bannerStateOf(opened, isHideAllBanner()); }

void AdDirector::setHideAllBanner(bool hidden) { bannerState_ = bannerStateOf(isBannerOpened(), hidden); }

void AdDirector::setCustomContent(bool on) {
  EnableCustomCP = on;
  EnableCustomIcon = on;
  EnableCustomBanner = on;
}

void AdDirector::applyConfiguredIds() {
  const Services& s = engine().services();
  // The platform's package id comes before the settings file; the "packageId" setting below is
  // used just when both the scene and the platform leave the field empty.
  if (bundleIdentifier.empty()) bundleIdentifier = s.packageId;
  const GameConfig* config = s.config;
  if (!config) return;
  // Fills empty fields only, so an id set in the scene wins over the settings file.
  auto fill = [config](std::string& field, std::string_view path) {
    if (field.empty()) field = config->getString(path);
  };
  fill(bundleIdentifier, "packageId");
  fill(gPappId, "ads.appId");
  fill(gPBannerID, "ads.bannerId");
  fill(gPInterstitialID, "ads.interstitialId");
  fill(gPCrossPromoID, "ads.crossPromoId");
  fill(gPRewardedID, "ads.rewardedId");
  // Unlike the ids, these two settings override the scene: the scene's value is passed as the
  // default and stays when the key is unset.
  families = config->getBool("ads.families", families);
  const double spell = config->getDouble("ads.interstitialSpell", interstitialSpell);
  // The range test also rejects NaN and infinity, which would break the comparison in
  // familiesHoldBack. 0 is allowed and means no wait between ads; 86400 is the longest spell
  // accepted.
  if (std::isfinite(spell) && spell >= 0 && spell <= 24 * 3600) interstitialSpell = static_cast<float>(spell);
  else log("AdDirector: ads.interstitialSpell must be 0 to 86400 seconds; " + std::to_string(interstitialSpell) + " kept");
}

// Handlers are attached to the video before its first load request, so that no answer to that
// request can be missed. Without a network rewardBasedVideo stays null, and the video methods test
// for that.
void AdDirector::initializeAds() {
  AdNetwork* net = engine().services().ads;
  if (!net) {
    log("AdDirector: no ad network, network ads are off");
    return;
  }
  net->setiOSAppPauseOnBackground(true);
  net->initialize(gPappId);

  // Handlers hold the component by handle: the video outlives any one AdDirector.
  const Ref<AdDirector> self(this);
  rewardBasedVideo = net->rewardedVideo();
  AdRewardedVideo& v = *rewardBasedVideo;
  v.onAdLoaded += [self] {
    if (AdDirector* d = self.get()) d->HandleRewardBasedVideoLoaded();
  };
  v.onAdFailedToLoad += [self](const std::string& m) {
    if (AdDirector* d = self.get()) d->HandleRewardBasedVideoFailedToLoad(m);
  };
  v.onAdOpening += [self] {
    if (AdDirector* d = self.get()) d->HandleRewardBasedVideoOpened();
  };
  v.onAdStarted += [self] {
    if (AdDirector* d = self.get()) d->HandleRewardBasedVideoStarted();
  };
  v.onAdRewarded += [self](const AdReward& r) {
    if (AdDirector* d = self.get()) d->HandleRewardBasedVideoRewarded(r);
  };
  v.onAdClosed += [self] {
    if (AdDirector* d = self.get()) d->HandleRewardBasedVideoClosed();
  };
  v.onAdLeavingApplication += [self] {
    if (AdDirector* d = self.get()) d->HandleRewardBasedVideoLeftApplication();
  };

  RequestInterstitial();
  RequestCrossPromo();
  RequestRewardBasedVideo();
  if (showBannerOnStart) RequestBanner();
}

// Banner, both interstitials and the rewarded video all take their request from here, so the
// children's tags set here reach each of them. A request built elsewhere would go out untagged.
AdRequest AdDirector::createAdRequest() const {
  AdRequest::Builder builder;
  // Test devices are the makers' own phones, not the player's: they stay under the children's rules.
  builder.addTestDevice(std::string(AdRequest::kSimulatorDevice));
  if (families) builder.tagForChildDirectedTreatment(true).setMaxAdContentRating(kFamiliesRating).setNonPersonalized(true);
  if (isTestAds) {
    if (const GameConfig* config = engine().services().config)
      for (std::string& id : config->getStringList("ads.testDevices")) builder.addTestDevice(std::move(id));
  }
  return builder.build();
}

void AdDirector::logIf(const std::string& text) const {
  if (isLog) log(text);
}

// Looks RemoteAds up and, when there is none, logs what was skipped. Callers for whom a missing
// RemoteAds is an ordinary case, such as bannerBlocker, ask RemoteAds::Instance directly and stay
// silent.
RemoteAds* AdDirector::remoteAds(const char* what) const {
  RemoteAds* r = RemoteAds::Instance(engine());
  if (!r && what) log(std::string("AdDirector: no RemoteAds, ") + what + " skipped");
  return r;
}

void AdDirector::callStageSelection(const char* method) {
  GameObject* target = engine().find(kStageSelectionObject);
  // Only the surgery-selection screen has this object; elsewhere there is nothing to unlock.
  if (!target) return;
  engine().sendMessage(*target, method);
}

// Moves the banner out of sight without destroying it, so it can be brought back by setting its
// position again, as HandleAdOpened does.
void AdDirector::parkBanner() {
  if (bannerView) bannerView->setPosition(kParkX, kParkY);
}

// Clears the pointer as well as the ad, because a null bannerView is what makes ShowBanner request
// a new banner and lets a waiting retry go ahead. Does nothing when there is no banner.
void AdDirector::dropBanner() {
  if (bannerView) bannerView->destroy();
  bannerView.reset();
}

// The banner sizes are handed to the network by value.
static_assert(static_cast<int>(AdSize::Banner) == static_cast<int>(BannerType::BANNER) &&
              static_cast<int>(AdSize::MediumRectangle) == static_cast<int>(BannerType::MEDIUM_RECTANGLE) &&
              static_cast<int>(AdSize::IABBanner) == static_cast<int>(BannerType::IAB_BANNER) &&
              static_cast<int>(AdSize::Leaderboard) == static_cast<int>(BannerType::LEADERBOARD) &&
              static_cast<int>(AdSize::SmartBanner) == static_cast<int>(BannerType::SMART_BANNER));

// --- banner -----------------------------------------------------------------------------------

void AdDirector::RequestBanner() {
  if (isTestAds && isLog) log("Banner ID: " + gPBannerID);
  // Logged before the checks, so the event counts calls, including those that end below for an
  // empty id, hidden ads or no network.
  LogEvent("BannerReqested");
  if (gPBannerID.empty() || isHideAds) return;
  AdNetwork* net = engine().services().ads;
  if (!net) return;
  // A banner replaced here must not keep answering into this component.
  dropBanner();
  bannerView = net->createBanner(gPBannerID, static_cast<AdSize>(admobBannerType), bannerPositionInUse());
  // A new banner starts out not held. If the flag were left over from a dropped banner, ShowBanner
  // would refuse to show this one.
  bannerHeld_ = false;
  const Ref<AdDirector> self(this);
  AdBannerView& b = *bannerView;
  b.onAdLoaded += [self] {
    if (AdDirector* d = self.get()) d->HandleAdLoaded();
  };
  b.onAdFailedToLoad += [self](const std::string& m) {
    if (AdDirector* d = self.get()) d->HandleAdFailedToLoad(m);
  };
  // A second handler on the load event, not on an opening: HandleAdLoaded may park the banner and
  // HandleAdOpened gives it its place on screen. The banner ends up visible only if this one runs
  // after the other.
  b.onAdLoaded += [self] {
    if (AdDirector* d = self.get()) d->HandleAdOpened();
  };
  b.onAdClosed += [self] {
    if (AdDirector* d = self.get()) d->HandleAdClosed();
  };
  b.onAdLeavingApplication += [self] {
    if (AdDirector* d = self.get()) d->HandleAdLeftApplication();
  };
  b.loadAd(createAdRequest());
  b.show();
}

// Showing cancels an earlier hide-all first, even when no banner exists yet. With no banner the
// work passes to RequestBanner, which shows the new one itself.
void AdDirector::ShowBanner() {
  setHideAllBanner(false);
  if (!bannerView) {
    RequestBanner();
    return;
  }
  logIf("BannerShown BannerShown");
  if (!bannerHeld_) bannerView->show();  // a held banner comes back once the screen is clear
  if (isLog) LogEvent("BannerShown");
}

// Leaves the hide-all fact as it was, so a retry already waiting in retryBanner still requests a
// banner. HideAllBanner is the call that ends such a retry.
void AdDirector::HideBanner() { dropBanner(); }

void AdDirector::HideAllBanner() {
  // Set before the banner goes, so that a retry that comes due finds banners hidden and gives up.
  setHideAllBanner(true);
  dropBanner();
  if (RemoteAds* r = remoteAds("HideCustomBanner")) r->HideCustomBanner();
}

void AdDirector::HideCustomBanner() {
  if (RemoteAds* r = remoteAds("HideCustomBanner")) r->HideCustomBanner();
}

void AdDirector::ShowCustomMoreFun() {
  if (!EnableCustomIcon) return;
  if (RemoteAds* r = remoteAds("ShowCustomIcon")) r->ShowCustomIcon();
}

void AdDirector::HideCustomMoreFun() {
  if (RemoteAds* r = remoteAds("HideCustomIcon")) r->HideCustomIcon();
}

// Needs both the local switch and isCpOn from RemoteAds. With either off nothing is shown and the
// caller is not told.
void AdDirector::ShowCustomCP() {
  if (!EnableCustomCP) return;
  RemoteAds* r = remoteAds("ShowCustomCP");
  if (r && r->isCpOn) r->ShowCustomCP();
}

void AdDirector::ShowCustomBanner() {
  if (!EnableCustomBanner) return;
  // isBannerShowed is a one-time pass: HandleAdFailedToLoad sets it just before calling here, so
  // the failed banner stays parked instead of being destroyed. It is cleared on the next line, so
  // an ordinary call drops the network banner.
  if (!isBannerShowed && bannerView) dropBanner();
  isBannerShowed = false;
  setBannerOpened(false);
  if (RemoteAds* r = remoteAds("ShowCustomBanner")) r->ShowCustomBanner();
}

// Three outcomes. With custom banners switched on and downloaded, the custom banner takes the
// place and the failed one stays parked; with banners hidden or custom ones downloaded, there is
// no retry; otherwise the banner is dropped and a retry is scheduled.
void AdDirector::HandleAdFailedToLoad(const std::string& message) {
  parkBanner();
  logIf("HandleFailedToReceiveAd event received with message: " + message);
  RemoteAds* r = RemoteAds::Instance(engine());
  const bool bannersDownloaded = r && r->isBannerOn;
  if (EnableCustomBanner && bannersDownloaded) {
    log("CustomBannerCall");
    setBannerOpened(false);
    isBannerShowed = true;
    ShowCustomBanner();
  }
  if (bannersDownloaded || isHideAllBanner()) return;
  // Asking again at once would make one request a frame while the network cannot fill.
  dropBanner();
  // The current wait is used and the doubled one stored for the next failure. Failures in a row
  // wait 1, 2, 4, 8, 16, 32 and then 60 seconds, since 64 is cut to the longest, and stay at 60
  // until a load resets the wait.
  const double wait = bannerRetryDelay_;
  bannerRetryDelay_ = std::min(kBannerRetryLongest, wait * 2);
  // Converts the wait to a number of engine steps, rounded to the nearest, so the due time is a
  // frame number.
  const auto steps = static_cast<uint64_t>(std::llround(wait / Engine::kStep));
  // Stopping the earlier routine first leaves at most one retry waiting, however many failures
  // arrive.
  engine().stopRoutine(*this, "retryBanner");
  engine().startRoutine(*this, "retryBanner", retryBanner(engine().frame() + steps));
}

// The conditions are checked after the wait, not when it is scheduled, since a banner may have
// been requested or hidden meanwhile. ShowBanner finds no banner at this point and so makes a new
// request.
Routine AdDirector::retryBanner(uint64_t dueFrame) {
  // Unscaled time, as the network's own: a paused game still gets its banner.
  co_await WaitUntil{[this, dueFrame] { return engine().frame() >= dueFrame; }};
  RemoteAds* r = RemoteAds::Instance(engine());
  // A banner asked for meanwhile, banners hidden, or custom banners in its place: no retry.
  if (bannerView || isHideAllBanner() || (r && r->isBannerOn)) co_return;
  log("AdmobBannerCall");
  ShowBanner();
}

// Resets the back-off on any load. With custom banners on, it also records the network banner as
// loaded, which keeps the custom one off, and hides the custom banner now on screen. Parking here
// is temporary: HandleAdOpened answers the same event and sets the position in use.
void AdDirector::HandleAdLoaded() {
  log("BannerLoaded");
  bannerRetryDelay_ = kBannerRetryFirst;
  if (EnableCustomBanner) {
    setBannerOpened(true);
    parkBanner();
    HideCustomBanner();
  }
  logIf("HandleAdLoaded event received.");
}

void AdDirector::HandleAdOpened() {
  if (bannerView) bannerView->setPosition(bannerPositionInUse());
  logIf("HandleAdOpened event received");
}

void AdDirector::HandleAdClosed() { logIf("HandleAdClosed event received"); }

void AdDirector::HandleAdLeftApplication() { logIf("HandleAdLeftApplication event received"); }

// --- interstitials ------------------------------------------------------------------------------

void AdDirector::requestInterstitialInto(std::shared_ptr<AdInterstitial>& slot, const std::string& unit) {
  AdNetwork* net = engine().services().ads;
  if (!net) return;
  // The ad this replaces is only let go: one on screen still sends its closing events.
  slot = net->createInterstitial(unit);
  const Ref<AdDirector> self(this);
  AdInterstitial& i = *slot;
  i.onAdLoaded += [self] {
    if (AdDirector* d = self.get()) d->HandleInterstitialLoaded();
  };
  i.onAdFailedToLoad += [self](const std::string& m) {
    if (AdDirector* d = self.get()) d->HandleInterstitialFailedToLoad(m);
  };
  i.onAdOpening += [self] {
    if (AdDirector* d = self.get()) d->HandleInterstitialOpened();
  };
  i.onAdClosed += [self] {
    if (AdDirector* d = self.get()) d->HandleInterstitialClosed();
  };
  i.onAdLeavingApplication += [self] {
    if (AdDirector* d = self.get()) d->HandleInterstitialLeftApplication();
  };
}

void AdDirector::RequestInterstitial() {
  if (isTestAds && isLog) log("Interstitial ID: " + gPInterstitialID);
  if (gPInterstitialID.empty()) {
    logIf("Provide Interstitial Id");
    return;
  }
  requestInterstitialInto(interstitial, gPInterstitialID);
  // The slot is still null here when there is no network and nothing was ever requested.
  if (!interstitial) return;
  logIf("Request for Interstitial");
  interstitial->loadAd(createAdRequest());
}

void AdDirector::RequestCrossPromo() {
  if (isTestAds && isLog) log("CrossPromo ID: " + gPCrossPromoID);
  if (gPCrossPromoID.empty()) {
    logIf("Provide Cross Promotion Id");
    return;
  }
  requestInterstitialInto(interstitialDirect, gPCrossPromoID);
  if (!interstitialDirect) return;
  logIf("Request for CrossPromo");
  interstitialDirect->loadAd(createAdRequest());
}

bool AdDirector::ShowInterstitial(std::string sceneNum) {
  // The remote value picks the ad: 0 ends here with no overlay, 1 is the interstitial, 2 the
  // direct one. Another value, say 3, passes canShowPlacement and matches neither branch in
  // showAd, so it brings up just the overlay.
  const int adType = adSceneSetting(sceneNum);
  if (adType == 0) return false;
  // A game without ads would only ever show the overlay and its wait.
  if (!canShowPlacement(adType)) return false;
  return requestPlacement(adType, std::move(sceneNum));
}

bool AdDirector::ShowCrossPromotion(std::string sceneNum) {
  if (!canShowPlacement(2)) return false;
  return requestPlacement(2, std::move(sceneNum));
}

// Tells whether an ad could ever come, not whether one is loaded now. For type 1 with an empty
// gPInterstitialID, the answer is true only with EnableCustomCP on and a RemoteAds whose
// inter_Json_Url is set; with the id set it is true at once.
bool AdDirector::canShowPlacement(int adType) const {
  const std::string* unit = adType == 1 ? &gPInterstitialID : adType == 2 ? &gPCrossPromoID : nullptr;
  if (!unit) return true;
  if (!unit->empty()) return true;
  if (!EnableCustomCP) return false;
  const RemoteAds* r = RemoteAds::Instance(engine());
  return r && !r->inter_Json_Url.empty();
}

// The children's rules are asked before anything else happens, so a placement held back starts no
// overlay, logs no request event and leaves sceneNumber as it was.
bool AdDirector::requestPlacement(int adType, std::string sceneNum) {
  if (const std::string why = familiesHoldBack(); !why.empty()) {
    log("AdDirector: placement " + sceneNum + " skipped: " + why);
    return false;
  }
  if (families) lastFullScreen_ = clock();  // taken now, so a second request in the wait is held too
  // Has to be set before the coroutine starts, because showAd copies it ahead of its first wait.
  pendingAdType_ = adType;
  startCoroutine("showAd");
  LogEvent("AdRequested_Scene_" + sceneNum);
  LogEvent("AdRequested");
  // Moved last, since the event above still needs the label. showAd reads sceneNumber after its
  // one-second wait, by which time it is set.
  sceneNumber = std::move(sceneNum);
  // The result is the remote loading switch, not news of an ad: at this point showAd is still
  // waiting and may yet find nothing to show.
  return isShowLoading();
}

Routine AdDirector::showAd() {
  // Read before the first wait: the next placement may hand over another type.
  const int adType = pendingAdType_;
  const double spellBefore = lastFullScreen_;
  if (RemoteAds* r = remoteAds("ShowLoading")) r->ShowLoading();
  co_await WaitSeconds{1.0f};
  if (isHideAds) co_return;
  if (adType == 1) {
    // An interstitial that is not loaded is not waited for; the custom offer stands in when
    // enabled.
    if (interstitial && interstitial->isLoaded()) {
      interstitial->show();
      isInterShow = true;
      LogEvent("AdShown_Scene_" + sceneNumber);
      LogEvent("AdShown");
    } else if (EnableCustomCP) {
      ShowCustomCP();
    }
    // Runs whether or not an ad was shown, so that the next placement has one loading. The slot
    // gets a new object, while the ad just shown lives on outside it.
    RequestInterstitial();
  } else if (adType == 2) {
    if (interstitialDirect && interstitialDirect->isLoaded()) {
      logIf("interstitialDirect.IsLoaded");
      interstitialDirect->show();
      isCPShow = true;
      LogEvent("AdShown_Scene_" + sceneNumber);
      LogEvent("AdShown");
    } else if (EnableCustomCP) {
      ShowCustomCP();
    }
    RequestCrossPromo();
  }
  // Nothing on screen after all: the spell has not begun.
  const AdNetwork* net = engine().services().ads;
  const RemoteAds* r = RemoteAds::Instance(engine());
  const bool shown = (net && net->hasShownAd()) || (EnableCustomCP && r && r->isCpOn);
  if (families && !shown) lastFullScreen_ = spellBefore;
}

void AdDirector::HandleInterstitialLoaded() { logIf("HandleInterstitialLoaded event received."); }

void AdDirector::HandleInterstitialFailedToLoad(const std::string& message) {
  logIf("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdDirector::HandleInterstitialOpened() { logIf("HandleInterstitialOpened event received"); }

// Closing either kind of interstitial takes down the overlay that showAd put up.
void AdDirector::HandleInterstitialClosed() {
  logIf("HandleInterstitialClosed event received");
  if (RemoteAds* r = remoteAds("HideLoading")) r->HideLoading();
}

void AdDirector::HandleInterstitialLeftApplication() {
  logIf("HandleInterstitialLeftApplication event received");
  // Uses the label of the latest request, which the shown and clicked events of a placement share.
  LogEvent("AdClicked_Scene_" + sceneNumber);
  LogEvent("AdClicked");
}

// --- the children's rules ---------------------------------------------------------------------

double AdDirector::clock() const { return static_cast<double>(engine().frame()) * Engine::kStep; }

int AdDirector::bannerPositionInUse() const { return families ? AdPosition::Bottom : bannerPosition; }

// Does its work only when the scene's name or index has changed, so calling it each frame costs
// little and a scene counts once. Leaving a treatment at index 5 with level 3 counts as finished
// on arriving at index 6, or at index 2 with level 4; arriving at index 4 still on level 3 does
// not count.
void AdDirector::noteScene() {
  const SceneManager& scenes = engine().scenes();
  if (scenes.currentName() == seenScene_ && scenes.currentIndex() == seenIndex_) return;
  const int level = prefs::getInt(engine(), prefs::kLevelAchieved);
  // A treatment ends with its level award, which leads on to a later scene; the back button
  // leads to an earlier one and awards nothing.
  if (seenTreatment_ && !seenScene_.empty() && (scenes.currentIndex() > seenIndex_ || level > seenLevel_))
    ++treatmentsFinished_;
  // The old scene has been judged by now, so the baseline moves to the new one. The level is
  // stored on entry, which lets the next change see whether it rose during the scene.
  seenScene_ = scenes.currentName();
  seenIndex_ = scenes.currentIndex();
  seenLevel_ = level;
  seenTreatment_ = engine().findObjectOfType<TreatmentController>() != nullptr;
}

// Calls noteScene itself, because a placement may be requested in a new scene before update has
// seen it. The first reason that applies is returned, and requestPlacement logs it.
std::string AdDirector::familiesHoldBack() {
  if (!families) return {};
  noteScene();
  if (treatmentsFinished_ == 0) return "no treatment finished yet in this run";
  if (seenTreatment_) return "a treatment is under way";
  // A negative lastFullScreen_ means no placement was let through yet. With the last at 100 s and
  // a spell of 180 s, a request at 279 s is held and one at 280 s passes; the tiny tolerance keeps
  // rounding in the clock from holding it one frame more.
  if (lastFullScreen_ >= 0 && clock() + 1e-9 < lastFullScreen_ + interstitialSpell) {
    std::ostringstream text;
    text << "the last full-screen ad was " << std::llround(clock() - lastFullScreen_) << " s ago (one in "
         << interstitialSpell << " s)";
    return text.str();
  }
  return {};
}

namespace {

// Rectangles are given as left, bottom, right, top. The comparisons are strict, so edges that
// merely touch do not overlap: a strip from y 0 to 2 leaves a button from y 2 to 3 free.
bool overlaps(const float a[4], float x0, float y0, float x1, float y1) {
  return a[0] < x1 && x0 < a[2] && a[1] < y1 && y0 < a[3];
}

}  // namespace

// Returns the first blocker found as text for the log, or an empty string. The checks that need no
// scene walk come first, since update asks this each frame while a banner exists.
std::string AdDirector::bannerBlocker() const {
  Engine& e = engine();
  const AdNetwork* net = e.services().ads;
  if (net && net->hasShownAd()) return "a full-screen ad";
  if (ParentalGate::open(e)) return "the grown-up check";
  if (const RemoteAds* r = RemoteAds::Instance(e)) {
    // The offer's parent being active is not enough; it counts as showing only when one of its
    // children is active too.
    if (const GameObject* offer = r->MyCPImage.get(); offer && offer->activeInHierarchy())
      for (int i = 0; i < offer->childCount(); ++i)
        if (offer->child(i).activeInHierarchy()) return "an offer";
  }
  float strip[4] = {0, 0, 0, 0};
  if (net && bannerView) net->bannerWorldRect(*bannerView, strip);
  std::string found;
  // The walk returns false on a find and true to go on. Inactive objects are skipped, as they can
  // neither be seen nor pressed.
  e.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    const auto* box = o.getComponent<BoxCollider>();
    // Also guards box: the sprite and Button tests below both require it, so box->worldBounds() is
    // never reached with a null collider.
    const bool touchable = box && box->enabled();
    if (const auto* s = o.getComponent<SpriteRenderer>();
        touchable && s && s->enabled() && s->sprite == kPopUpWallSprite) {
      found = "a pop-up";
      return false;
    }
    // The pop-up test above applies without a banner, but a button can only be covered when there
    // is a strip to compare it with.
    if (!bannerView) return true;
    if (const auto* b = o.getComponent<Button>(); touchable && b && b->enabled()) {
      const Rect w = box->worldBounds();
      if (overlaps(strip, w.min().x, w.min().y, w.max().x, w.max().y)) {
        found = "the button \"" + o.name() + "\" under its strip";
        return false;
      }
    }
    // UI buttons are measured by their UIElement rectangle instead of a collider; one that is not
    // interactable may lie under the banner.
    if (const auto* ui = o.getComponent<UIButton>(); ui && ui->enabled() && ui->interactable) {
      if (const auto* el = o.getComponent<UIElement>()) {
        const Rect r = el->worldRect();
        if (overlaps(strip, r.min().x, r.min().y, r.max().x, r.max().y)) {
          found = "the button \"" + o.name() + "\" under its strip";
          return false;
        }
      }
    }
    return true;
  });
  return found;
}

// Acts on changes only: it hides a banner that is shown and restores one that it hid itself.
// bannerHeld_ marks that hide, so a banner hidden for another reason is not brought back here, and
// the log gets one line per change rather than one per frame.
void AdDirector::placeBannerByRules() {
  if (!bannerView || bannerView->destroyed()) return;
  const std::string blocker = bannerBlocker();
  if (!blocker.empty() && bannerView->isShown()) {
    log("AdDirector: banner waits: " + blocker);
    bannerHeld_ = true;
    bannerView->hide();
  } else if (blocker.empty() && bannerHeld_) {
    log("AdDirector: banner back");
    bannerHeld_ = false;
    bannerView->show();
  }
}

// Off the children's rules nothing is tracked or held here, so treatments finished while families
// is false are not counted.
void AdDirector::update() {
  if (!families) return;
  noteScene();
  placeBannerByRules();
}

// --- rewarded video -------------------------------------------------------------------------------

void AdDirector::RequestRewardBasedVideo() {
  LogEvent("RewardedAd_Requested");
  if (isTestAds && isLog) log("RewardBasedVideo ID: " + gPRewardedID);
  if (gPRewardedID.empty()) {
    logIf("Provide Rewarded Video Id");
    return;
  }
  if (rewardBasedVideo) rewardBasedVideo->loadAd(createAdRequest(), gPRewardedID);
}

// With ads hidden the call ends silently, without the no-video pop-up. If no video is ready, the
// player is told and a new load is requested for the next try; after a shown video,
// HandleRewardBasedVideoClosed makes that request.
void AdDirector::ShowRewardBasedVideo() {
  if (isHideAds) return;
  if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
    rewardBasedVideo->show();
    LogEvent("RewardedAdShown");
    return;
  }
  noVideoAvailable();
  RequestRewardBasedVideo();
}

void AdDirector::giveRewardToUser() { callStageSelection("UnlockStage"); }

void AdDirector::noVideoAvailable() { callStageSelection("showAdNotAvailable"); }

void AdDirector::HandleRewardBasedVideoLoaded() { logIf("HandleRewardBasedVideoLoaded event received."); }

void AdDirector::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  logIf("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdDirector::HandleRewardBasedVideoOpened() { logIf("HandleRewardBasedVideoOpened event received"); }

// The reward hangs on this event: the unlock follows 0.3 s after the start.
// HandleRewardBasedVideoRewarded just writes a log line, so granting there as well would unlock
// twice. The method is invoked by name and must stay bound in bind.
void AdDirector::HandleRewardBasedVideoStarted() {
  logIf("HandleRewardBasedVideoStarted event received");
  invoke("giveRewardToUser", kRewardDelay);
}

void AdDirector::HandleRewardBasedVideoRewarded(const AdReward& reward) {
  if (!isLog) return;
  std::ostringstream amount;
  amount << reward.amount;
  log("Ad HandleRewardBasedVideoRewarded event received for " + amount.str() + " Test Coins" + reward.type);
}

void AdDirector::HandleRewardBasedVideoClosed() {
  logIf("HandleRewardBasedVideoClosed event received");
  RequestRewardBasedVideo();
}

void AdDirector::HandleRewardBasedVideoLeftApplication() {
  logIf("HandleRewardBasedVideoLeftApplication event received");
  LogEvent("RewardedAdClicked");
}

// Without an analytics client the event is logged as dropped and nothing is queued for later.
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
  // The cast turns a negative value into a huge one, so the single size test below rejects bad
  // scene values on both sides. The enum's name is part of the settings key: ZIRKA reads
  // "links.moreGames.ZIRKA", so renaming an account changes the key.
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
    // Only a non-empty id of the wrong form is refused here; an empty one goes on to
    // buildStoreLink. The button event is logged in either case, even when the link comes back
    // empty.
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

// Feeds the return value of the show methods. showAd calls ShowLoading without asking this
// setting.
bool AdDirector::isShowLoading() const {
  const RemoteSettings* remote = engine().services().remote;
  return (remote ? remote->getInt(kIsAdLoadingActive, kIsAdLoadingActiveDefault) : kIsAdLoadingActiveDefault) != 0;
}

bool AdDirector::isInternetAvailable() const { return engine().services().internetReachable; }

// The key is the prefix plus the label, so label "4" reads "Ad_Scene_4". Without remote settings a
// placement gets 1, the interstitial.
int AdDirector::adSceneSetting(std::string_view label) const {
  const RemoteSettings* remote = engine().services().remote;
  if (!remote) return kAdSceneDefault;
  return remote->getInt(std::string(kAdScenePrefix) + std::string(label), kAdSceneDefault);
}

// The strings are the names by which members are reached from outside the C++ code, so they must
// stay as they are when a member is renamed. requestPlacement and HandleRewardBasedVideoStarted
// also use two of them, "showAd" and "giveRewardToUser".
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
  // Properties rather than fields, because both values live in the one bannerState_. Each setter
  // keeps the other fact, so they can be applied in either order with the same result.
  b.property("isBannerOpened", &AdDirector::isBannerOpened, &AdDirector::setBannerOpened);
  b.property("isHideAllBanner", &AdDirector::isHideAllBanner, &AdDirector::setHideAllBanner);
  b.field("noAd", &AdDirector::noAd);
  b.field("nimbusAdID", &AdDirector::nimbusAdID);
  b.field("adColonyAppID", &AdDirector::adColonyAppID);
  b.field("adColonyZoneID", &AdDirector::adColonyZoneID);
  b.field("adColonyZoneID2", &AdDirector::adColonyZoneID2);
  b.field("isInterShow", &AdDirector::isInterShow);
  b.field("isCPShow", &AdDirector::isCPShow);
  b.field("sceneNumber", &AdDirector::sceneNumber);
  b.field("isBannerShowed", &AdDirector::isBannerShowed);
  b.field("families", &AdDirector::families);
  b.field("interstitialSpell", &AdDirector::interstitialSpell);

  b.method("ShowBanner", &AdDirector::ShowBanner);
  b.method("HideBanner", &AdDirector::HideBanner);
  b.method("HideAllBanner", &AdDirector::HideAllBanner);
  b.method("RequestBanner", &AdDirector::RequestBanner);
  b.method("RequestInterstitial", &AdDirector::RequestInterstitial);
  b.method("RequestCrossPromo", &AdDirector::RequestCrossPromo);
  b.method("RequestRewardBasedVideo", &AdDirector::RequestRewardBasedVideo);
  b.method("ShowRewardBasedVideo", &AdDirector::ShowRewardBasedVideo);
  b.method("ShowCustomCP", &AdDirector::ShowCustomCP);
  // A second spelling of the same call; both names have to stay bound for callers that use either.
  b.method("ShowCustomCp", &AdDirector::ShowCustomCp);
  b.method("ShowCustomBanner", &AdDirector::ShowCustomBanner);
  b.method("HideCustomBanner", &AdDirector::HideCustomBanner);
  b.method("ShowCustomMoreFun", &AdDirector::ShowCustomMoreFun);
  b.method("HideCustomMoreFun", &AdDirector::HideCustomMoreFun);
  b.method("giveRewardToUser", &AdDirector::giveRewardToUser);
  b.method("noVideoAvailable", &AdDirector::noVideoAvailable);
  b.routine("showAd", &AdDirector::showAd);
}

SW_REGISTER_COMPONENT(AdDirector);

}  // namespace sw
