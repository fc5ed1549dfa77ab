// The network ads of the ad manager on the simulated ad network: what each placement shows,
// the hidden-ads switch, the banner's loads and failures with and without the custom banner,
// the rewarded video's reward and its no-video path, and the test devices of each request.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "../support/EngineWorld.h"
#include "ads/AdDirector.h"
#include "ads/RemoteAds.h"
#include "platform/ads/AdNetwork.h"
#include "platform/components/Camera.h"

namespace sw::testing {
namespace {

// Stands in for the surgery-selection screen's controller.
class StageScreenProbe : public Component {
 public:
  // calls and times grow together, so times[i] is the engine time at which calls[i] arrived.
  std::vector<std::string> calls;
  std::vector<double> times;
  void UnlockStage() { note("UnlockStage"); }
  void showAdNotAvailable() { note("showAdNotAvailable"); }
  static void bind(Binder<StageScreenProbe>& b) {
    // The calls reach the probe by these bound names. If one differed from the name the ad manager
    // uses, the call would not be recorded and calls would stay empty.
    b.method("UnlockStage", &StageScreenProbe::UnlockStage);
    b.method("showAdNotAvailable", &StageScreenProbe::showAdNotAvailable);
  }

 private:
  void note(const char* what) {
    calls.push_back(what);
    times.push_back(engine().time());
  }
};
SW_REGISTER_COMPONENT(StageScreenProbe);

// Three test devices are listed here; the test of the request's devices reads them back from the
// configuration instead of repeating them.
constexpr const char* kSettings = R"({
  "packageId": "org.sunnyward.game",
  "ads": {"testDevices": ["0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210",
                          "00112233445566778899aabbccddeeff"]}
})";

class AdDirectorNetworkTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_TRUE(config.loadText(kSettings, "settings.json", {})) << config.error();
    net = std::make_unique<AdNetwork>(*engine);
    // Every kind of ad answers a request after 0.1 s, which is why the tests wait 0.2 s for a load
    // to be over.
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) net->settings(k).delay = 0.1;
    // The services hold a plain pointer while the fixture keeps ownership. It is set before any
    // test makes an ad manager, since the manager starts the network and sends its requests as it
    // is created.
    engine->services().ads = net.get();
    // Offline, so that the promotion downloads nothing; its flags are set by hand.
    engine->services().internetReachable = false;
    GameObject& cam = engine->createObject("Main Camera");
    cam.setLocalPosition({0, 0, -10});
    engine->addComponent<Camera>(cam);
  }
  void TearDown() override {
    net.reset();  // the network goes before its engine
    GameFixture::TearDown();
  }

  /// The promotion with its two loading overlays, as the first scene has it.
  RemoteAds& makePromo() {
    GameObject& o = engine->createObject("Promo");
    GameObject& portrait = object(*engine, "Portrait_Loading", {}, nullptr, false);
    GameObject& landscape = object(*engine, "LandScape_Loading", {}, nullptr, false);
    return add<RemoteAds>(*engine, o, [&](RemoteAds& r) {
      r.Portrait_Loading = portrait.ref();
      r.LandScape_Loading = landscape.ref();
    });
  }
  /// The ad manager with every unit id, logging, its fields set before it is created.
  AdDirector& makeDirector(const std::function<void(AdDirector&)>& configure = {}) {
    return add<AdDirector>(*engine, engine->createObject("Ads"), [&](AdDirector& a) {
      a.isLog = true;
      a.gPappId = "app-1";
      a.gPBannerID = "unit-banner";
      a.gPInterstitialID = "unit-inter";
      a.gPCrossPromoID = "unit-cp";
      a.gPRewardedID = "unit-video";
      a.families = false;  // the game's own placement rules; the children's rules have their own tests
      // Runs last, so a test's own values replace the defaults above, for example an empty unit id
      // or families turned back on.
      if (configure) configure(a);
    });
  }
  StageScreenProbe& makeStageScreen() {
    GameObject& o = engine->createObject("MainScript");
    return engine->addComponent<StageScreenProbe>(o);
  }
  // Counts exact matches of the whole string, so "AdRequested" does not count
  // "AdRequested_Scene_CP".
  int countOf(const std::vector<std::string>& v, const std::string& x) const {
    return static_cast<int>(std::count(v.begin(), v.end(), x));
  }
  // The names of the network's trace lines in the order they happened; a line without a name gives
  // an empty string and still keeps its place.
  std::vector<std::string> adWhats() const {
    std::vector<std::string> w;
    for (const auto& j : linesOf("ad")) w.push_back(j.value("what", ""));
    return w;
  }

  std::unique_ptr<AdNetwork> net;
};

// No frame is run here: all of the requests must have gone out by the time the manager's creation
// returns.
TEST_F(AdDirectorNetworkTest, StartsTheNetworkAndRequestsEveryAdInOrder) {
  AdDirector& d = makeDirector();
  EXPECT_TRUE(net->initialized());
  EXPECT_EQ(d.rewardBasedVideo, net->rewardedVideo());
  std::vector<std::string> loads;
  for (const std::string& w : adWhats())
    if (w.ends_with(".load")) loads.push_back(w);
  // The trace calls both interstitials by the same name, so this list proves only the kinds and
  // their order; the unit ids checked further down tell the two objects apart.
  EXPECT_EQ(loads, (std::vector<std::string>{"interstitial.load", "interstitial.load", "rewarded.load", "banner.load"}));
  EXPECT_EQ(events(), (std::vector<std::string>{"RewardedAd_Requested", "BannerReqested"}));
  ASSERT_TRUE(d.interstitial && d.interstitialDirect && d.bannerView);
  EXPECT_EQ(d.interstitial->adUnitId(), "unit-inter");
  EXPECT_EQ(d.interstitialDirect->adUnitId(), "unit-cp");
  EXPECT_EQ(d.bannerView->size(), AdSize::SmartBanner);
}

// The same manager is built twice, once with live and once with test ads, and the trace is cleared
// each time so that the first interstitial load found belongs to the current round.
TEST_F(AdDirectorNetworkTest, RequestsNameTheSimulatorAndWithTestAdsTheTestDevices) {
  for (const bool testAds : {false, true}) {
    SCOPED_TRACE(testAds ? "test ads" : "live ads");
    clearTrace();
    AdDirector& d = makeDirector([&](AdDirector& a) { a.isTestAds = testAds; });
    const auto lines = linesOf("ad");
    const auto load = std::find_if(lines.begin(), lines.end(), [](const auto& j) { return j.value("what", "") == "interstitial.load"; });
    ASSERT_NE(load, lines.end());
    // The simulator is named in both rounds. With test ads the three configured devices follow it
    // in file order, so four entries are expected instead of one.
    std::vector<std::string> expected{"SIMULATOR"};
    if (testAds) {
      const auto more = config.getStringList("ads.testDevices");
      expected.insert(expected.end(), more.begin(), more.end());
    }
    EXPECT_EQ((*load)["testDevices"].get<std::vector<std::string>>(), expected);
    EXPECT_EQ(logged("Interstitial ID: unit-inter"), testAds);
    EXPECT_EQ(logged("Banner ID: unit-banner"), testAds);
    // The manager is destroyed and a frame is run before the next round, so that two managers do
    // not answer at the same time.
    engine->destroy(d.gameObject());
    step();
  }
}

// The request events are still recorded for the rewarded video and the banner although no unit id
// is set: an event tells that a request was attempted, not that an ad object exists.
TEST_F(AdDirectorNetworkTest, MissingUnitIdsMakeNoAdObjects) {
  AdDirector& d = makeDirector([](AdDirector& a) { a.gPInterstitialID = a.gPCrossPromoID = a.gPRewardedID = a.gPBannerID = ""; });
  EXPECT_FALSE(d.interstitial);
  EXPECT_FALSE(d.interstitialDirect);
  EXPECT_FALSE(d.bannerView);
  EXPECT_TRUE(logged("Provide Interstitial Id"));
  EXPECT_TRUE(logged("Provide Cross Promotion Id"));
  EXPECT_TRUE(logged("Provide Rewarded Video Id"));
  EXPECT_EQ(events(), (std::vector<std::string>{"RewardedAd_Requested", "BannerReqested"}));
  // A placement with no ad object asks nothing of it.
  (void)d.ShowInterstitial("Interstitial");
  // Other tests see an ad on the screen 1.05 s after the call, so 1.1 s is long enough for one to
  // have appeared.
  seconds(1.1);
  EXPECT_FALSE(net->hasShownAd());
}

// Without an ad unit and without the maker's offers a placement has nothing to show: it does
// not run, so no "Just a moment..." overlay covers the scene for nothing.
TEST_F(AdDirectorNetworkTest, APlacementWithNothingToShowDoesNotRun) {
  struct Case {
    const char* name;
    const char* interUnit;
    const char* cpUnit;
    const char* offers;
    bool customOn;
    bool interRuns, cpRuns;
  };
  // An interstitial or direct unit lets only its own placement run, while configured offers let
  // both run, and only as long as the custom cross promotion is enabled.
  const Case cases[] = {
      {"no unit, no offers", "", "", "", true, false, false},
      {"interstitial unit only", "unit-inter", "", "", true, true, false},
      {"direct unit only", "", "unit-cp", "", true, false, true},
      {"offers configured", "", "", "https://promo.example/CustomCP.json", true, true, true},
      {"offers configured but switched off", "", "", "https://promo.example/CustomCP.json", false, false, false},
  };
  RemoteAds& promo = makePromo();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdDirector& d = makeDirector([&](AdDirector& a) {
      // Without a banner at the start its requests and events stay out of the lists compared
      // below.
      a.showBannerOnStart = false;
      a.gPInterstitialID = c.interUnit;
      a.gPCrossPromoID = c.cpUnit;
    });
    // Set after the manager was created: the placement looks at the offers when it is asked to
    // show, not once at the start. The promotion is shared by all cases, so each case must write
    // its own value.
    promo.inter_Json_Url = c.offers;
    d.EnableCustomCP = c.customOn;
    clearTrace();
    // No time has passed since the requests went out, so no unit has loaded yet. The result
    // therefore tells that the placement runs, not that an ad is ready.
    EXPECT_EQ(d.ShowInterstitial("Interstitial"), c.interRuns);
    EXPECT_EQ(promo.LandScape_Loading->activeSelf(), c.interRuns);
    EXPECT_EQ(d.ShowCrossPromotion("CP"), c.cpRuns);
    // Each running placement adds its own touch blocker: with offers configured that is 1 + 1 = 2,
    // with a single unit 1.
    EXPECT_EQ(promo.touchBlockerCount(), int(c.interRuns) + int(c.cpRuns));
    std::vector<std::string> expected;
    if (c.interRuns) expected.insert(expected.end(), {"AdRequested_Scene_Interstitial", "AdRequested"});
    if (c.cpRuns) expected.insert(expected.end(), {"AdRequested_Scene_CP", "AdRequested"});
    EXPECT_EQ(events(), expected);
    // Each wait is longer than the 3 s an overlay stays. An ad that came up is closed between the
    // two, so the blocker count must be back at 0 whether or not the case showed one.
    seconds(3.1);
    if (net->hasShownAd()) net->closeShownAd();
    seconds(3.1);
    EXPECT_EQ(promo.touchBlockerCount(), 0);
    engine->destroy(d.gameObject());
    step();
  }
}

// What remote "Ad_Scene_<label>" makes a placement show.
TEST_F(AdDirectorNetworkTest, PlacementSettingDecidesWhatShows) {
  struct Case {
    int setting;
    bool returns, overlay, inter, direct;
  };
  // 0 refuses the placement outright, 1 shows the interstitial and 2 the direct one. 3 still runs
  // the overlay and records the request, but no ad follows, so there is no shown event either.
  const Case cases[] = {
      {0, false, false, false, false},
      {1, true, true, true, false},
      {2, true, true, false, true},
      {3, true, true, false, false},
  };
  RemoteAds& promo = makePromo();
  AdDirector& d = makeDirector([](AdDirector& a) { a.showBannerOnStart = false; });
  for (const Case& c : cases) {
    SCOPED_TRACE("Ad_Scene_Interstitial = " + std::to_string(c.setting));
    remote.set("Ad_Scene_Interstitial", c.setting);
    seconds(0.2);  // both units loaded
    ASSERT_TRUE(d.interstitial->isLoaded());
    ASSERT_TRUE(d.interstitialDirect->isLoaded());
    // The objects are remembered from before the call because the manager replaces the one it
    // shows. The old one can then be asked whether it was used up, and a different object in the
    // manager proves the new request.
    const auto inter = d.interstitial;
    const auto direct = d.interstitialDirect;
    // A marker value: a refused placement must leave it as it is, any other overwrites it with its
    // label.
    d.sceneNumber = "before";
    clearTrace();

    EXPECT_EQ(d.ShowInterstitial("Interstitial"), c.returns);
    EXPECT_EQ(promo.touchBlockerCount(), c.overlay ? 1 : 0);
    EXPECT_EQ(promo.LandScape_Loading->activeSelf(), c.overlay);
    EXPECT_EQ(d.sceneNumber, c.setting == 0 ? "before" : "Interstitial");
    // Long enough for the ad to come up. When none does, the 2.0 s waited further down make 3.05 s
    // in all, just past the overlay's 3 s.
    seconds(1.05);
    EXPECT_EQ(net->hasShownAd(), c.inter || c.direct);
    // A shown ad no longer counts as loaded, so being unloaded here stands for having been shown.
    EXPECT_EQ(!inter->isLoaded(), c.inter) << "the interstitial was shown";
    EXPECT_EQ(!direct->isLoaded(), c.direct) << "the direct interstitial was shown";
    EXPECT_EQ(d.interstitial != inter, c.inter) << "a shown interstitial is requested again";
    EXPECT_EQ(d.interstitialDirect != direct, c.direct);
    std::vector<std::string> expected;
    if (c.setting != 0) expected = {"AdRequested_Scene_Interstitial", "AdRequested"};
    if (c.inter || c.direct) expected.insert(expected.end(), {"AdShown_Scene_Interstitial", "AdShown"});
    EXPECT_EQ(events(), expected);
    if (net->hasShownAd()) {
      net->closeShownAd();
      // Two frames let the close reach the manager, which logs it and takes the overlay away
      // before its 3 s are over.
      step(2);
      EXPECT_TRUE(logged("HandleInterstitialClosed event received"));
    } else {
      seconds(2.0);  // the overlay hides itself 3 s after it showed
    }
    EXPECT_EQ(promo.touchBlockerCount(), 0);
    EXPECT_FALSE(promo.LandScape_Loading->activeSelf());
  }
}

TEST_F(AdDirectorNetworkTest, CrossPromotionIgnoresTheSettingAndAnswersTheLoadingSetting) {
  makePromo();
  AdDirector& d = makeDirector([](AdDirector& a) { a.showBannerOnStart = false; });
  // The value 0 would refuse ShowInterstitial for its label, yet the direct ad below is shown all
  // the same.
  remote.set("Ad_Scene_CP", 0);
  remote.set("IsAdLoadingActive", 0);
  seconds(0.2);
  const auto direct = d.interstitialDirect;
  // False although an ad follows: with the loading setting at 0 there is no overlay to wait for,
  // and that is what the result reports.
  EXPECT_FALSE(d.ShowCrossPromotion("CP"));
  seconds(1.05);
  EXPECT_FALSE(direct->isLoaded()) << "shown";
  EXPECT_TRUE(d.isCPShow);
  EXPECT_TRUE(logged("interstitialDirect.IsLoaded"));
  // The trace was not cleared after the start, so the rewarded video's first request leads the
  // list.
  EXPECT_EQ(events(), (std::vector<std::string>{"RewardedAd_Requested", "AdRequested_Scene_CP", "AdRequested",
                                                "AdShown_Scene_CP", "AdShown"}));
  // Leaving the game from it names the placement.
  clearTrace();
  // The click is recorded twice, once with the label of the placement that showed the ad and once
  // in general, as requests and shows are.
  net->clickShownAd();
  step(2);
  EXPECT_EQ(events(), (std::vector<std::string>{"AdClicked_Scene_CP", "AdClicked"}));
}

// Hiding ads stops the showing, not the placement: both calls still answer true and put up their
// overlays, and the overlays must then go away without an ad to close them.
TEST_F(AdDirectorNetworkTest, HiddenAdsStillShowTheOverlayButNoAdAndNoBanner) {
  RemoteAds& promo = makePromo();
  AdDirector& d = makeDirector([](AdDirector& a) { a.isHideAds = true; });
  EXPECT_FALSE(d.bannerView);
  // The request is recorded before the switch stops it, so the event is there without a banner
  // object.
  EXPECT_EQ(countOf(events(), "BannerReqested"), 1);
  seconds(0.2);
  const auto inter = d.interstitial;
  const auto direct = d.interstitialDirect;
  EXPECT_TRUE(d.ShowInterstitial("Interstitial"));
  EXPECT_TRUE(d.ShowCrossPromotion("CP"));
  EXPECT_EQ(promo.touchBlockerCount(), 2);
  seconds(1.05);
  EXPECT_FALSE(net->hasShownAd());
  // The same objects as before prove that neither interstitial was used up, since showing one
  // would have replaced it.
  EXPECT_EQ(d.interstitial, inter) << "not requested again";
  EXPECT_EQ(d.interstitialDirect, direct);
  // 1.05 s and 2.0 s make 3.05 s, after which both overlays have timed out.
  seconds(2.0);
  EXPECT_EQ(promo.touchBlockerCount(), 0);

  StageScreenProbe& screen = makeStageScreen();
  clearTrace();
  // With ads hidden the call ends without a word: no video, no unlock and no pop-up about a
  // missing video, which an empty call list on the probe confirms.
  d.ShowRewardBasedVideo();
  d.RequestBanner();
  step(2);
  EXPECT_FALSE(net->hasShownAd());
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_FALSE(d.bannerView);
  EXPECT_EQ(events(), std::vector<std::string>{"BannerReqested"});
}

TEST_F(AdDirectorNetworkTest, BannerLoadShowsItAtItsPositionWithOrWithoutCustomBanners) {
  for (const bool custom : {false, true}) {
    SCOPED_TRACE(custom ? "EnableCustomBanner" : "no custom banner");
    RemoteAds& promo = makePromo();
    AdDirector& d = makeDirector([](AdDirector& a) { a.bannerPosition = AdPosition::Bottom; });
    d.EnableCustomBanner = custom;
    // Cleared first, so that a true value after the load can only come from the load itself.
    promo.isHideBanner = false;
    clearTrace();
    seconds(0.2);
    ASSERT_TRUE(d.bannerView);
    EXPECT_TRUE(d.bannerView->isLoaded());
    // A parked banner reports -1 instead of a named position, so this check also rules out
    // parking.
    EXPECT_EQ(d.bannerView->positionCode(), AdPosition::Bottom) << "not left parked";
    EXPECT_TRUE(d.bannerView->visibleOnScreen());
    EXPECT_EQ(d.isBannerOpened(), custom);
    EXPECT_EQ(promo.isHideBanner, custom) << "the custom banner is hidden only when enabled";
    std::vector<std::string> bannerLines;
    // Only lines that begin with these words are kept, so log lines about the other ads do not
    // disturb the order compared below.
    for (const std::string& t : texts("log"))
      if (t.starts_with("Banner") || t.starts_with("HandleAd")) bannerLines.push_back(t);
    EXPECT_EQ(bannerLines, (std::vector<std::string>{"BannerLoaded", "HandleAdLoaded event received.",
                                                      "HandleAdOpened event received"}));
    engine->destroy(d.gameObject());
    engine->destroy(promo.gameObject());
    step();
  }
}

TEST_F(AdDirectorNetworkTest, BannerFailingWithoutCustomBannersIsAskedForAgainAfterABackOff) {
  // Set before the manager exists, because its first banner request goes out during creation and
  // must fail too.
  net->settings(AdKind::Banner).fill = false;
  net->settings(AdKind::Banner).error = "Network Error";
  makePromo();
  AdDirector& d = makeDirector();
  // Frames of every banner load and failure, from the network's own trace lines.
  auto framesOf = [&](const char* what) {
    std::vector<long> frames;
    for (const auto& j : linesOf("ad"))
      if (j.value("what", "") == what) frames.push_back(j.value("frame", 0L));
    return frames;
  };
  auto waits = [&] {
    // Seconds from each failure to the next request.
    const auto loads = framesOf("banner.load"), fails = framesOf("banner.failedToLoad");
    std::vector<double> w;
    // Pairs each failure with the request after it and turns frames into seconds at 60 frames a
    // second: a failure at frame 6 and a request at frame 66 give 1. A last failure whose retry is
    // still pending has no partner and is left out.
    for (size_t i = 0; i < fails.size() && i + 1 < loads.size(); ++i) w.push_back((loads[i + 1] - fails[i]) / 60.0);
    return w;
  };
  const auto first = d.bannerView;
  seconds(0.2);
  EXPECT_TRUE(first->destroyed()) << "the failed banner is destroyed";
  EXPECT_EQ(d.bannerView, nullptr) << "and not asked for again at once";
  // The first retry is already waiting with 1 s, so the delay now holds the wait that a second
  // failure would use.
  EXPECT_EQ(d.bannerRetryDelay(), 2);
  // The eight waits add up to 183 s and the nine loads to about 0.9 s. The ninth wait would end
  // near 244 s, so exactly eight retries fit.
  seconds(200);
  EXPECT_EQ(waits(), (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60})) << "doubling up to a minute";
  EXPECT_EQ(countOf(texts("log"), "AdmobBannerCall"), 8);
  // One request from the start and eight retries. Only the retries write the log line counted
  // above.
  EXPECT_EQ(countOf(events(), "BannerReqested"), 9);
  EXPECT_TRUE(logged("HandleFailedToReceiveAd event received with message: Network Error"));
  EXPECT_FALSE(logged("CustomBannerCall"));

  // A banner that loads starts the back-off again from the first wait.
  net->settings(AdKind::Banner).fill = true;
  // The retry still pending from the long run is the request that succeeds here.
  ASSERT_TRUE(stepUntil([&] { return d.bannerView && d.bannerView->isLoaded(); }));
  EXPECT_EQ(d.bannerRetryDelay(), AdDirector::kBannerRetryFirst);
  net->settings(AdKind::Banner).fill = false;
  clearTrace();
  // Hiding drops the loaded banner, and showing asks for a new one, which fails after 0.1 s.
  d.HideBanner();
  d.ShowBanner();
  // The retry comes at about 1.1 s and fails at 1.2 s. The next wait is 2 s and ends after this
  // window, so a single wait is measured.
  seconds(2);
  EXPECT_EQ(waits(), (std::vector<double>{1}));
}

TEST_F(AdDirectorNetworkTest, BannerRetryIsDroppedWhenABannerCameOrIsNoLongerWanted) {
  struct Case {
    const char* name;
    // What happens between the failure and the retry that was planned for it.
    std::function<void(AdDirector&, RemoteAds&)> meanwhile;
  };
  const Case cases[] = {
      {"hidden on request", [](AdDirector& d, RemoteAds&) { d.HideAllBanner(); }},
      {"custom banners arrived", [](AdDirector&, RemoteAds& r) { r.isBannerOn = true; }},
      {"asked for by the game", [](AdDirector& d, RemoteAds&) { d.ShowBanner(); }},
  };
  net->settings(AdKind::Banner).fill = false;
  net->settings(AdKind::Banner).delay = 5;  // no second failure within the test
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteAds& promo = makePromo();
    AdDirector& d = makeDirector();
    // The request fails at 5 s and its retry is due 1 s later, so at 5.1 s the retry is pending
    // but has not run.
    seconds(5.1);
    ASSERT_EQ(d.bannerView, nullptr) << "failed and waiting to ask again";
    clearTrace();
    c.meanwhile(d, promo);
    // Counted after the change, because ShowBanner makes a request of its own that is not the
    // retry's.
    const int requestsBefore = countOf(events(), "BannerReqested");
    // Runs past the moment the retry was due. A request made by ShowBanner needs 5 s to fail, so
    // it cannot start a retry in this time.
    seconds(1.5);
    EXPECT_FALSE(logged("AdmobBannerCall"));
    EXPECT_EQ(countOf(events(), "BannerReqested"), requestsBefore) << "no second request from the retry";
    engine->destroy(d.gameObject());
    engine->destroy(promo.gameObject());
    step();
  }
}

TEST_F(AdDirectorNetworkTest, BannerFailingWithDownloadedCustomBannersKeepsItParked) {
  struct Case {
    bool enableCustom, hideAll;
    bool customCall, rotation;
  };
  const Case cases[] = {
      {true, false, true, true},   // the custom banner takes the banner's place
      {false, false, false, false},  // not enabled: downloaded banners still stop the retry
      {false, true, false, false},
  };
  net->settings(AdKind::Banner).fill = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enableCustom ? "custom" : "no custom") + (c.hideAll ? ", all hidden" : ""));
    RemoteAds& promo = makePromo();
    AdDirector& d = makeDirector();
    // These settings come after the first request but before it fails at 0.1 s, so the handling of
    // the failure already sees them.
    d.EnableCustomBanner = c.enableCustom;
    d.setHideAllBanner(c.hideAll);
    // Stands for custom banners having been downloaded. It alone decides that the failed banner is
    // kept and parked instead of destroyed and asked for again.
    promo.isBannerOn = true;
    const auto banner = d.bannerView;
    clearTrace();
    seconds(0.2);
    EXPECT_EQ(d.bannerView, banner) << "kept, not requested again";
    EXPECT_FALSE(banner->destroyed());
    // -1 means that the banner is placed by its x and y, which are the parking coordinates, and
    // not at a named edge.
    EXPECT_EQ(banner->positionCode(), -1);
    EXPECT_EQ(banner->x(), AdDirector::kParkX);
    EXPECT_EQ(banner->y(), AdDirector::kParkY);
    EXPECT_FALSE(banner->visibleOnScreen());
    EXPECT_EQ(logged("CustomBannerCall"), c.customCall);
    EXPECT_FALSE(logged("AdmobBannerCall"));
    EXPECT_EQ(countOf(events(), "BannerReqested"), 0);
    // The rotation runs only when custom banners are enabled and not all banners are hidden; in
    // the other two cases the place stays empty.
    EXPECT_EQ(promo.isBannerShowing, c.rotation) << "the custom banner rotation ran";
    EXPECT_FALSE(d.isBannerShowed) << "ShowCustomBanner clears it";
    engine->destroy(d.gameObject());
    engine->destroy(promo.gameObject());
    step();
  }
}

TEST_F(AdDirectorNetworkTest, RewardedVideoClosedAtOnceStillUnlocks03SecondsAfterItsStart) {
  StageScreenProbe& screen = makeStageScreen();
  AdDirector& d = makeDirector([](AdDirector& a) { a.showBannerOnStart = false; });
  seconds(0.2);
  ASSERT_TRUE(d.rewardBasedVideo->isLoaded());
  clearTrace();
  d.ShowRewardBasedVideo();
  EXPECT_EQ(events(), std::vector<std::string>{"RewardedAdShown"});
  // Waits for the start itself, since the 0.3 s are counted from there and not from the call that
  // asked for the video.
  ASSERT_TRUE(stepUntil([&] { return logged("HandleRewardBasedVideoStarted event received"); }));
  const double started = engine->time();
  ASSERT_TRUE(net->closeShownAd());
  // Two frames are about 0.03 s: enough for the close to be handled and the next video requested,
  // but well before the unlock is due.
  step(2);
  EXPECT_TRUE(logged("HandleRewardBasedVideoClosed event received"));
  EXPECT_EQ(countOf(events(), "RewardedAd_Requested"), 1) << "requested again after the close";
  EXPECT_TRUE(screen.calls.empty()) << "not before 0.3 s";
  seconds(0.4);
  // Must stop the test when the call is missing, because the next line reads the first recorded
  // time.
  ASSERT_EQ(screen.calls, std::vector<std::string>{"UnlockStage"});
  // The unlock can only happen on a frame, so one and a half frames, 0.025 s, are allowed either
  // way.
  EXPECT_NEAR(screen.times[0] - started, 0.3, 1.5 / 60);
  EXPECT_FALSE(logged("Ad HandleRewardBasedVideoRewarded event received for 10 Test Coinscoins")) << "closed before the end";
}

TEST_F(AdDirectorNetworkTest, RewardedVideoWatchedToTheEndLogsTheReward) {
  StageScreenProbe& screen = makeStageScreen();
  AdDirector& d = makeDirector([](AdDirector& a) { a.showBannerOnStart = false; });
  // Shortened so that the video ends on its own within the 1.0 s waited below, which also covers
  // the unlock at 0.3 s.
  net->video().duration = 0.5;
  seconds(0.2);
  d.ShowRewardBasedVideo();
  seconds(1.0);
  EXPECT_TRUE(logged("Ad HandleRewardBasedVideoRewarded event received for 10 Test Coinscoins"));
  // Watching to the end adds the reward's log line but no second unlock.
  EXPECT_EQ(screen.calls, std::vector<std::string>{"UnlockStage"}) << "once, from the start";
}

TEST_F(AdDirectorNetworkTest, NoVideoReadyShowsTheNoVideoPopUpAndRequestsAgain) {
  net->settings(AdKind::Rewarded).fill = false;
  AdDirector& d = makeDirector([](AdDirector& a) { a.showBannerOnStart = false; });
  seconds(0.2);
  EXPECT_TRUE(logged("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
  // Without the surgery-selection screen there is nobody to tell.
  clearTrace();
  // The new request goes out even with no screen to tell, so it does not depend on the pop-up.
  d.ShowRewardBasedVideo();
  EXPECT_EQ(events(), std::vector<std::string>{"RewardedAd_Requested"});

  StageScreenProbe& screen = makeStageScreen();
  clearTrace();
  d.ShowRewardBasedVideo();
  EXPECT_EQ(screen.calls, std::vector<std::string>{"showAdNotAvailable"});
  EXPECT_EQ(events(), std::vector<std::string>{"RewardedAd_Requested"});
  // Counted since the trace was cleared: one call leads to one new load, not a series of them.
  EXPECT_EQ(countOf(adWhats(), "rewarded.load"), 1);
  EXPECT_FALSE(net->hasShownAd());
}

TEST_F(AdDirectorNetworkTest, HideAllBannerHidesBothUntilShowBanner) {
  RemoteAds& promo = makePromo();
  AdDirector& d = makeDirector();
  seconds(0.2);
  // Kept so that the old banner can still be asked whether it was destroyed after the manager has
  // let go of it.
  const auto banner = d.bannerView;
  d.HideAllBanner();
  EXPECT_TRUE(d.isHideAllBanner());
  EXPECT_FALSE(d.bannerView);
  EXPECT_TRUE(banner->destroyed());
  EXPECT_TRUE(promo.isHideBanner);
  clearTrace();
  // Nothing is left to show after the hiding, so this call lifts the switch and requests a new
  // banner.
  d.ShowBanner();
  EXPECT_FALSE(d.isHideAllBanner());
  ASSERT_TRUE(d.bannerView);
  EXPECT_EQ(events(), std::vector<std::string>{"BannerReqested"});
  // The new banner has to finish loading, so that the next call finds one to show and records a
  // show instead of another request.
  seconds(0.2);
  clearTrace();
  d.ShowBanner();  // on a banner that is there
  EXPECT_TRUE(logged("BannerShown BannerShown"));
  EXPECT_EQ(events(), std::vector<std::string>{"BannerShown"});
}

}  // namespace
}  // namespace sw::testing
