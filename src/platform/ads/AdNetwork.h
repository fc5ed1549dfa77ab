#pragma once
// Our ad SDK: a simulated ad network with the operations and events of a mobile one.
//
// Ads load after a configured delay and then fill or fail (with a message), per ad kind;
// the settings come from the game's settings file (`ads.simulation`) and from the test
// script (`ads` commands, AdScriptCommands.h). A shown interstitial or rewarded video is a
// full-screen placeholder object labelled "Advertisement" with a close button, in front of
// everything and blocking touches behind it; tapping it reports leaving the application.
//
// Events are never called from inside an SDK call: they are queued and delivered from the
// engine's frame hook, on the main thread, in the order a real network gives them:
//   load          loaded | failed to load (message)
//   interstitial  show: opening ... tap: leaving application ... close: closed
//   rewarded      show: opening, started ... after `duration`: rewarded (type, amount)
//                 ... tap: leaving application ... close: closed
//   banner        tap: opening, leaving application, closed
// Every call and every delivered event is an `ad` trace line ({"what": "interstitial.load", ...}).
//
// Ad objects are shared: the game keeps them in shared_ptr fields. The network only keeps a
// weak hold on loading ads (an ad the game dropped gets no more events), and a strong one
// on the ad on screen until it is closed, so its closing events still arrive.
//
// One network per engine; it must be created after the engine. Its frame hook does nothing
// once the network is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Handle.h"

namespace sw {

class Engine;
class AdNetwork;

/// The back key of this step, when an ad on screen takes it (AdNetwork::takeBackKey); false
/// without a network. Code that reads the back key asks this first.
bool backKeyTakenByAd(Engine& engine);

/// The kinds of ad, each with its own simulation settings.
enum class AdKind { Banner, Interstitial, Rewarded };
const char* adKindName(AdKind kind);
/// "banner", "interstitial", "rewarded" (and "video" for the rewarded one); false otherwise.
bool parseAdKind(std::string_view word, AdKind& out);

/// Banner sizes, in the network's density-independent pixels (dp).
enum class AdSize { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner };
const char* adSizeName(AdSize size);

/// Banner position codes. Any other code places the banner at the bottom.
namespace AdPosition {
inline constexpr int Top = 0;
inline constexpr int Bottom = 1;
inline constexpr int TopLeft = 2;
inline constexpr int TopRight = 3;
inline constexpr int BottomLeft = 4;
inline constexpr int BottomRight = 5;
inline constexpr int Center = 6;
}  // namespace AdPosition

/// A built ad request: the test devices it names and how the ad must be chosen. There is
/// deliberately no way to put anything about the player (a name, a device id) into one.
class AdRequest {
 public:
  /// The simulator's own test device id.
  static constexpr std::string_view kSimulatorDevice = "SIMULATOR";
  /// The content ratings a request may cap the ads at, mildest first.
  static bool isContentRating(std::string_view rating);

  class Builder {
   public:
    Builder& addTestDevice(std::string id);
    /// The ad is for a child: the stores' child-directed treatment.
    Builder& tagForChildDirectedTreatment(bool on);
    /// The most mature ads the request accepts: "G", "PG", "T" or "MA"; anything else is
    /// dropped (the network's own default then applies).
    Builder& setMaxAdContentRating(std::string rating);
    /// Ads not chosen from anything known about the person.
    Builder& setNonPersonalized(bool on);
    AdRequest build() const;

   private:
    std::vector<std::string> devices_;
    bool childDirected_ = false;
    bool nonPersonalized_ = false;
    std::string rating_;
  };

  const std::vector<std::string>& testDevices() const { return testDevices_; }
  bool childDirected() const { return childDirected_; }
  bool nonPersonalized() const { return nonPersonalized_; }
  const std::string& maxAdContentRating() const { return rating_; }

 private:
  std::vector<std::string> testDevices_;
  bool childDirected_ = false;
  bool nonPersonalized_ = false;
  std::string rating_;
};

/// A reward as the network reports it.
struct AdReward {
  std::string type;
  double amount = 0;
};

/// Subscribers of one event, called in subscription order.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  void subscribe(Handler h) {
    if (h) handlers_.push_back(std::move(h));
  }
  AdEvent& operator+=(Handler h) {
    subscribe(std::move(h));
    return *this;
  }
  void clear() { handlers_.clear(); }
  size_t size() const { return handlers_.size(); }
  /// Copies, so a handler may subscribe or clear without breaking the walk.
  std::vector<Handler> handlers() const { return handlers_; }

 private:
  std::vector<Handler> handlers_;
};

/// What every ad object shares: its network, unit, id and load state.
class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  AdObject(AdNetwork& network, AdKind kind, std::string adUnitId, int id);
  virtual ~AdObject() = default;
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  AdKind kind() const { return kind_; }
  const std::string& adUnitId() const { return unit_; }
  /// The network's number for this object (trace lines name it).
  int id() const { return id_; }
  bool destroyed() const { return destroyed_; }

  AdEvent<> onAdLoaded;
  AdEvent<const std::string&> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<> onAdClosed;
  AdEvent<> onAdLeavingApplication;

 protected:
  friend class AdNetwork;
  AdNetwork* network_;  // null once the network is gone
  AdKind kind_;
  std::string unit_;
  int id_;
  bool loading_ = false;
  bool loaded_ = false;
  bool destroyed_ = false;
  bool testAd_ = false;  // the request named test devices
  bool childDirected_ = false;  // as its latest request asked
  bool nonPersonalized_ = false;
  std::string rating_;
  uint64_t loadTicket_ = 0;
  std::string lastError_;  // the message of the latest failed load, until the next load
};

class AdBannerView : public AdObject {
 public:
  AdBannerView(AdNetwork& network, std::string adUnitId, AdSize size, int position, int id);

  void loadAd(const AdRequest& request);
  void show();
  void hide();
  /// Takes it off the screen for good; no more events.
  void destroy();
  /// A position code (AdPosition).
  void setPosition(int code);
  /// The top-left corner at (x, y) dp from the screen's top-left corner; a place outside
  /// the screen keeps the banner loaded but out of sight.
  void setPosition(int x, int y);

  AdSize size() const { return size_; }
  bool isLoaded() const { return loaded_; }
  bool isShown() const { return shown_; }
  /// Its position code, or -1 while placed by coordinates.
  int positionCode() const { return custom_ ? -1 : code_; }
  int x() const { return x_; }
  int y() const { return y_; }
  /// Loaded, shown and at least partly inside the screen.
  bool visibleOnScreen() const;

 private:
  friend class AdNetwork;
  AdSize size_;
  int code_;
  bool custom_ = false;
  int x_ = 0, y_ = 0;
  bool shown_ = true;  // a new banner shows as soon as it has loaded, as on the phones
  ObjectRef view_;     // its placeholder object, while on screen
};

class AdInterstitial : public AdObject {
 public:
  AdInterstitial(AdNetwork& network, std::string adUnitId, int id);

  void loadAd(const AdRequest& request);
  /// Loaded and not shown yet (an interstitial is shown once).
  bool isLoaded() const;
  void show();
  void destroy();
};

class AdRewardedVideo : public AdObject {
 public:
  AdRewardedVideo(AdNetwork& network, int id);

  /// Loads a video of unit `adUnitId` into the one shared object.
  void loadAd(const AdRequest& request, std::string adUnitId);
  bool isLoaded() const;
  void show();

  AdEvent<> onAdStarted;
  AdEvent<const AdReward&> onAdRewarded;
};

/// One ad object as a test tool lists it, read without tracing.
struct AdUnitStatus {
  int ad = 0;
  AdKind kind = AdKind::Banner;
  std::string unit;
  bool loading = false;
  bool loaded = false;     // filled and not shown yet (a banner stays loaded while shown)
  bool onScreen = false;   // the full-screen ad on screen, or a banner visible on it
  bool destroyed = false;
  std::string lastError;   // why its latest load failed; empty when it did not
  bool childDirected = false;  // what its latest request asked for
  bool nonPersonalized = false;
  std::string maxAdContentRating;
};

class AdNetwork {
 public:
  /// How one kind of ad behaves in the simulation.
  struct KindSettings {
    bool fill = true;                // loads succeed
    double delay = 1.0;              // seconds from the load call to its answer
    std::string error = "No fill";   // the failure message
  };
  /// The rewarded video's own settings.
  struct VideoSettings {
    double duration = 3.0;           // seconds from "started" to "rewarded"
    std::string rewardType = "coins";
    double rewardAmount = 10;
  };

  explicit AdNetwork(Engine& engine);
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  /// Reads the `ads.simulation` object of the settings:
  ///   {"banner": {"fill": true, "delay": 1, "error": "No fill"}, "interstitial": {...},
  ///    "rewarded": {"fill": true, "delay": 1, "error": "No fill", "duration": 3,
  ///                 "rewardType": "coins", "rewardAmount": 10}}
  /// Keys left out keep their defaults; a value of the wrong type is logged and skipped.
  void configure(const nlohmann::json& simulation);
  KindSettings& settings(AdKind kind) { return kinds_[static_cast<int>(kind)]; }
  const KindSettings& settings(AdKind kind) const { return kinds_[static_cast<int>(kind)]; }
  VideoSettings& video() { return video_; }

  // --- the SDK ------------------------------------------------------------------------
  /// The iOS option that pauses the app while an ad is in the foreground (traced only).
  void setiOSAppPauseOnBackground(bool pause);
  void initialize(std::string appId);
  bool initialized() const { return initialized_; }
  std::shared_ptr<AdBannerView> createBanner(std::string adUnitId, AdSize size, int position);
  std::shared_ptr<AdInterstitial> createInterstitial(std::string adUnitId);
  /// The one rewarded-video object, the same on every call.
  std::shared_ptr<AdRewardedVideo> rewardedVideo();

  // --- the person in front of the screen (window taps, the test script) -----------------
  /// Seconds after a child-directed ad appears during which taps on it are ignored: a
  /// child's hand already on the screen must not land in the ad.
  static constexpr double kChildTapGuard = 0.5;

  /// Closes the full-screen ad on screen; false when none is. A child-directed ad ignores
  /// the tap in its first kChildTapGuard seconds (traced).
  bool closeShownAd();
  /// Taps the full-screen ad on screen; false when none is. It leaves the application at
  /// once, or, for a child-directed ad, only once a grown-up passes the check.
  bool clickShownAd();
  /// Taps the banner on screen (the same rule); false when no banner is visible.
  bool clickBanner();
  /// The back key while an ad is on screen: it closes the grown-up check over the ad, or
  /// else the ad, and answers true; false (the key is the game's) when no ad is on screen.
  /// Asked again in the same step it answers as it did the first time, so that every
  /// reader of the key in that step agrees that the ad had it.
  bool takeBackKey();
  bool hasShownAd() const { return static_cast<bool>(shown_); }
  /// The placeholder object of the ad on screen (null when none).
  ObjectRef overlay() const { return overlay_; }
  /// Settings and ad objects, as the `ads state` trace line shows them.
  nlohmann::ordered_json state() const;
  /// Every ad object the game still holds, in the order they were made.
  std::vector<AdUnitStatus> units() const;
  /// Where `banner` stands or would stand on screen, in world units (x0, y0, x1, y1, the
  /// bottom-left and top-right corners), whether it is shown or not.
  void bannerWorldRect(const AdBannerView& banner, float rect[4]) const;

  /// The frame hook: answers due loads, advances the video, delivers queued events, keeps
  /// the placeholders over the camera. Called by the engine at the start of every step.
  void poll();
  /// Queues an event for the next poll; safe from any thread.
  void post(std::function<void()> event);
  int queuedEvents() const;

  // used by the ad objects
  void trace(std::string_view what, const AdObject* ad, nlohmann::ordered_json extra = nlohmann::ordered_json::object());
  void startLoad(AdObject& ad, const AdRequest& request);
  void showFullScreen(AdObject& ad);
  void bannerChanged(AdBannerView& banner);
  void bannerDestroyed(AdBannerView& banner);
  Engine& engine() { return engine_; }
  double now() const;

 private:
  struct PendingLoad {
    std::weak_ptr<AdObject> ad;
    uint64_t ticket;
    double due;
  };
  template <class T>
  std::shared_ptr<T> keep(std::shared_ptr<T> ad);
  // Queues `what` for `ad`: at delivery it is traced and `call` runs its handlers.
  void queueEvent(AdObject& ad, std::string what, std::function<void(AdObject&)> call,
                  nlohmann::ordered_json extra = nlohmann::ordered_json::object());
  void answerLoads();
  void advanceVideo();
  void deliver();
  void finishShow();
  void makeOverlay(const AdObject& ad);
  void placeOverlay();
  void placeBanners();
  void dropBannerView(AdBannerView& banner);
  // A tap on a child-directed ad within its guard; traced as ignored.
  bool tooSoon(const AdObject& ad, const char* what);
  // Queues the leaving events of `ad` now or, for a child-directed ad, after the check.
  void leaveThroughGate(AdObject& ad, std::function<void(AdObject&)> leave);
  void logLine(const std::string& text);

  Engine& engine_;
  std::shared_ptr<bool> alive_;
  KindSettings kinds_[3];
  VideoSettings video_;
  bool initialized_ = false;
  int nextId_ = 1;
  std::vector<std::weak_ptr<AdObject>> all_;  // every ad made, for state and lookups
  std::vector<PendingLoad> loads_;
  uint64_t tickets_ = 0;  // numbers the loads, so a late answer for a replaced load is dropped
  std::shared_ptr<AdRewardedVideo> rewarded_;

  mutable std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;

  std::shared_ptr<AdObject> shown_;  // the full-screen ad on screen
  ObjectRef overlay_;
  double videoStarted_ = 0;
  double shownAt_ = 0;  // when the ad on screen appeared
  ObjectRef gate_;      // the grown-up check asked by a tap on an ad
  uint64_t backFrame_ = UINT64_MAX;  // the step whose back key was asked about, and the answer
  bool backTaken_ = false;
  bool rewardGiven_ = false;
};

}  // namespace sw
