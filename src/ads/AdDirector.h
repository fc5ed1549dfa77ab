#pragma once
// The one component through which the game reaches the ad network, the analytics client and
// the remote settings. It sits on an object of the first scene, takes its engine's AdDirector
// slot when it wakes (Singletons.h) and survives every scene load; a copy brought by a scene
// loaded again logs "AdDirector: != instance" and destroys its own object.
//
// This file holds the manager's core: its configuration, registration, analytics events,
// the more-games and rate links, remote settings and reachability. The network ads
// (banner, interstitials, rewarded video and their events) act on the fields below and are
// set up from initializeAds(). The banner state is this component's own; RemoteAds asks it
// through the banner-state methods.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace sw {

template <class T>
class Binder;

/// Size of the network banner.
enum class BannerType { BANNER, MEDIUM_RECTANGLE, IAB_BANNER, LEADERBOARD, SMART_BANNER };
template <>
struct EnumNames<BannerType> {
  static constexpr std::array names{"BANNER", "MEDIUM_RECTANGLE", "IAB_BANNER", "LEADERBOARD", "SMART_BANNER"};
};

/// The maker's store account whose games the more-games link lists.
enum class GameAccount { ZIRKA, TAMBERLY, ZIRKA3D, PIPPINWOOD };
template <>
struct EnumNames<GameAccount> {
  static constexpr std::array names{"ZIRKA", "TAMBERLY", "ZIRKA3D", "PIPPINWOOD"};
};

/// Where the banners stand. Two facts make it up: a network banner has loaded while custom
/// banners are on, so the custom banner stays off (the scene field isBannerOpened), and every
/// banner is hidden on request (isHideAllBanner); either can change without the other.
enum class BannerState : uint8_t {
  Open,             // the custom banner may take the place
  NetworkLoaded,    // a network banner loaded; the custom banner stays off
  AllHidden,        // every banner hidden on request
  AllHiddenLoaded,  // hidden on request after a network banner had loaded
};

// Ad objects of the ad network; defined with the network.
class AdBannerView;
class AdInterstitial;
class AdRewardedVideo;
class AdRequest;
struct AdReward;
class RemoteAds;

class AdDirector : public Component {
 public:
  // Remote settings read here and by the network ads, with the value used when unset.
  static constexpr std::string_view kAdScenePrefix = "Ad_Scene_";  // + placement label
  static constexpr int kAdSceneDefault = 1;
  static constexpr std::string_view kIsAdLoadingActive = "IsAdLoadingActive";
  static constexpr int kIsAdLoadingActiveDefault = 1;
  static constexpr std::string_view kShowRateUsAfterTimes = "ShowRateUsAfterTimes";
  static constexpr int kShowRateUsAfterTimesDefault = 4;
  /// Where a banner waits out of sight, in the network's screen coordinates.
  static constexpr int kParkX = 1600, kParkY = 1600;
  /// Seconds from the rewarded video's start to the reward.
  static constexpr float kRewardDelay = 0.3f;
  /// A network banner that failed to load is asked for again after a wait that doubles with
  /// each failure in a row, from the first to the longest (seconds of unscaled game time),
  /// and starts again from the first once a banner loads.
  static constexpr double kBannerRetryFirst = 1;
  static constexpr double kBannerRetryLongest = 60;
  /// The object of the surgery-selection screen that grants the video's reward.
  static constexpr const char* kStageSelectionObject = "MainScript";
  /// The children's rules: default spell between two full-screen ads, in seconds.
  static constexpr float kInterstitialSpellDefault = 180;
  /// The children's rules: seconds by which an offer of the maker's can be closed at the latest.
  static constexpr int kFamiliesCloseWithin = 5;
  /// The content rating every request asks for under the children's rules.
  static constexpr const char* kFamiliesRating = "G";
  /// The picture a pop-up's screen-wide wall is drawn with: while one shows, so does a pop-up.
  static constexpr const char* kPopUpWallSprite = "dim_wall";

  std::shared_ptr<AdBannerView> bannerView;           // current network banner, or none
  std::shared_ptr<AdInterstitial> interstitial;       // unit gPInterstitialID
  std::shared_ptr<AdInterstitial> interstitialDirect; // unit gPCrossPromoID
  std::shared_ptr<AdRewardedVideo> rewardBasedVideo;  // the network's shared rewarded video
  bool isHideAds = false;
  bool isTestAds = false;
  bool isLog = false;
  std::string gPappId;
  std::string gPBannerID;
  std::string gPInterstitialID;
  std::string gPCrossPromoID;
  std::string gPRewardedID;
  std::string bundleIdentifier;  // this game's store package id (rate link)
  std::string iOSappId;
  std::string iOSBannerID;
  std::string iOSInterstitialID;
  std::string iOSCrossPromoID;
  std::string iOSRewardedID;
  std::string iOSGameURL;
  bool showBannerOnStart = true;
  BannerType admobBannerType = BannerType::SMART_BANNER;
  int bannerPosition = 0;  // 0 top; anything else bottom
  GameAccount gameAccount = GameAccount::ZIRKA;
  bool EnableCustomCP = false;
  bool EnableCustomBanner = false;
  bool EnableCustomIcon = false;
  ObjectRef noAd;
  std::string nimbusAdID;
  std::string adColonyAppID;
  std::string adColonyZoneID;
  std::string adColonyZoneID2;
  bool isInterShow = false;
  bool isCPShow = false;
  std::string sceneNumber;  // placement label of the latest interstitial request
  bool isBannerShowed = false;
  // The children's rules (settings "ads.families", "ads.interstitialSpell"): requests marked
  // child-directed and rated G, at most one full-screen ad a spell and none before the first
  // treatment or during one, the banner only at the bottom and only where it covers nothing.
  bool families = true;
  float interstitialSpell = kInterstitialSpellDefault;

  /// The registered instance of this engine. When none is registered, the first active
  /// AdDirector of the loaded scenes is registered (and kept across scene loads); nullptr
  /// when there is none.
  static AdDirector* Instance(Engine& engine);

  // --- banner state (its one owner; RemoteAds asks through these) --------------------------
  BannerState bannerState() const { return bannerState_; }
  /// A network banner loaded while custom banners were on (the scene field isBannerOpened).
  bool isBannerOpened() const;
  void setBannerOpened(bool opened);
  /// Every banner is hidden on request (the scene field isHideAllBanner).
  bool isHideAllBanner() const;
  void setHideAllBanner(bool hidden);
  /// The custom banner was asked for: banners are no longer hidden on request.
  void cancelHideAll() { setHideAllBanner(false); }
  /// Switches the custom offer, banner and icon on or off together (the remote switch).
  void setCustomContent(bool on);

  /// Logs one analytics event of that name, without parameters.
  void LogEvent(std::string eventString);
  /// The more-games link of `gameAccount` (empty for an unknown account or an unset link);
  /// logs "MoreFunBtnPressed".
  std::string ShowMoreFun();
  /// The store details link of `bundleIdentifier` (empty when the link or the package id is
  /// not usable); logs "RateUsBtnPressed".
  std::string ShowRateUs();
  /// Remote "ShowRateUsAfterTimes", 4 when unset.
  int getRateUsFrequency() const;
  /// Remote "IsAdLoadingActive" (1 when unset) is not 0.
  bool isShowLoading() const;
  /// The device reports some internet reachability.
  bool isInternetAvailable() const;
  /// Remote "Ad_Scene_<label>": what that placement shows, 1 when unset.
  int adSceneSetting(std::string_view label) const;
  /// Whether a placement of `adType` (1 interstitial, 2 direct interstitial) has anything it
  /// could show: its ad unit is set, or the maker's offers are on and have a document to come
  /// from. Other types are the remote's own choice (the overlay alone) and always can.
  bool canShowPlacement(int adType) const;

  // --- network ads -----------------------------------------------------------------------
  /// Shows the network banner, requesting one when there is none.
  void ShowBanner();
  /// Destroys the network banner.
  void HideBanner();
  /// Destroys the network banner and hides the custom banner until ShowBanner.
  void HideAllBanner();
  /// Creates, loads and shows a new network banner.
  void RequestBanner();
  void RequestInterstitial();
  void RequestCrossPromo();
  void RequestRewardBasedVideo();
  /// Shows what remote "Ad_Scene_<sceneNum>" names (after the loading overlay); false when
  /// it names nothing or that ad cannot be shown (canShowPlacement), else isShowLoading().
  bool ShowInterstitial(std::string sceneNum);
  /// Shows the direct interstitial (after the loading overlay); returns isShowLoading(), or
  /// false without the overlay when it cannot be shown (canShowPlacement).
  bool ShowCrossPromotion(std::string sceneNum);
  /// Waits 1 s behind the loading overlay, then shows the ad of type `pendingAdType_`
  /// (1 interstitial, 2 direct interstitial) or the custom offer in its place.
  Routine showAd();
  void ShowRewardBasedVideo();
  void ShowCustomCP();
  void ShowCustomCp() { ShowCustomCP(); }
  void ShowCustomBanner();
  void HideCustomBanner();
  void ShowCustomMoreFun();
  void HideCustomMoreFun();
  /// Unlocks the surgery of the surgery-selection screen (UnlockStage on "MainScript").
  void giveRewardToUser();
  /// Shows the surgery-selection screen's no-video pop-up.
  void noVideoAvailable();

  // --- ad network events -------------------------------------------------------------------
  void HandleAdLoaded();
  void HandleAdOpened();
  /// Parks the failed banner; without downloaded custom banners it is dropped and asked for
  /// again after the banner back-off.
  void HandleAdFailedToLoad(const std::string& message);
  /// The wait before the next banner retry.
  double bannerRetryDelay() const { return bannerRetryDelay_; }
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const AdReward& reward);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  /// Why the children's rules hold a full-screen placement back now; empty when they let it
  /// run (or are off).
  std::string familiesHoldBack();
  /// Treatments finished in this run, as the children's rules count them.
  int treatmentsFinished() const { return treatmentsFinished_; }
  /// The banner position in use: the bottom under the children's rules, else bannerPosition.
  int bannerPositionInUse() const;
  /// The banner is hidden because something it must not share the screen with shows.
  bool bannerHeldBack() const { return bannerHeld_; }

  void awake() override;
  void update() override;

  static void bind(Binder<AdDirector>& b);

 private:
  // Ids left empty in the scene come from the game's settings file.
  void applyConfiguredIds();
  // Network ad set-up: SDK start, the video's subscriptions, first requests, banner on start.
  void initializeAds();
  AdRequest createAdRequest() const;
  // Requests a new interstitial of `unit` into `slot`, with the interstitial handlers.
  void requestInterstitialInto(std::shared_ptr<AdInterstitial>& slot, const std::string& unit);
  void parkBanner();
  void dropBanner();
  // A diagnostic line, written only with isLog.
  void logIf(const std::string& text) const;
  RemoteAds* remoteAds(const char* what) const;
  // The named call on the surgery-selection screen; nothing when the scene has no such object.
  void callStageSelection(const char* method);

  // Starts showAd with that ad type: the common steps of both show operations.
  bool requestPlacement(int adType, std::string sceneNum);

  // The banner back-off: asks again at `dueFrame` unless a banner came or is not wanted.
  Routine retryBanner(uint64_t dueFrame);

  // The children's rules' view of the run: which scene it last saw, whether that one is a
  // treatment, and the stored level then, so that leaving a treatment forward or with a
  // higher level counts as finishing it.
  void noteScene();
  double clock() const;  // unscaled game time, the network's clock
  // What the banner must not share the screen with: a full-screen ad or offer, a pop-up,
  // the grown-up check, or a button under its strip.
  std::string bannerBlocker() const;
  void placeBannerByRules();

  std::string seenScene_;
  int seenIndex_ = -1;
  bool seenTreatment_ = false;
  int seenLevel_ = 0;
  int treatmentsFinished_ = 0;
  double lastFullScreen_ = -1;  // when the latest full-screen ad was let through; < 0: never
  bool bannerHeld_ = false;

  int pendingAdType_ = 0;  // the ad type handed to the next showAd
  double bannerRetryDelay_ = kBannerRetryFirst;
  BannerState bannerState_ = BannerState::Open;
};

}  // namespace sw
