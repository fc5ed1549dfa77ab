// The facade and the ad loading panel: each facade call reaches the ad manager of its own
// engine with the fixed placement labels, the banner it takes down, and the log line when
// there is no ad manager.
#include "ads/AdsCalling.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/EngineWorld.h"
#include "ads/AdDirector.h"
#include "ads/AdsLoadingBar.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Registry.h"
#include "platform/services/AnalyticsLog.h"

namespace sw {
namespace {

using nlohmann::json;

// Stands in for the surgery-selection screen: the no-video answer lands here.
class FacadeStageProbe : public Component {
 public:
  int noVideo = 0;
  void showAdNotAvailable() { ++noVideo; }
  // The ad manager has no knowledge of this probe type, so its answer can only arrive by method
  // name; the bound string has to stay exactly as it is.
  static void bind(Binder<FacadeStageProbe>& b) { b.method("showAdNotAvailable", &FacadeStageProbe::showAdNotAvailable); }
};
SW_REGISTER_COMPONENT(FacadeStageProbe);

class AdsCallingTest : public testing::EngineWorld {
 protected:
  void SetUp() override {
    engine.services().ads = &net;
    engine.services().analytics = &analytics;
    // The unit ids are all different, so a check on one of them also shows which was used. With
    // showBannerOnStart off, the first banner request comes from the test itself.
    director = &add<AdDirector>(object("AdManager"), [](AdDirector& d) {
      d.gPBannerID = "unit-banner";
      d.gPInterstitialID = "unit-inter";
      d.families = false;  // the game's own placements, without the children's rules
      d.gPCrossPromoID = "unit-cp";
      d.gPRewardedID = "unit-video";
      d.showBannerOnStart = false;
    });
  }
  /// The analytics events logged since line `from`.
  std::vector<std::string> eventsSince(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < analytics.lines().size(); ++i)
      out.push_back(json::parse(analytics.lines()[i])["event"].get<std::string>());
    return out;
  }
  // The label is read back from the ad manager, not from the panel. sceneNumber keeps the last
  // label asked for, so a second call in one test proves something only if it expects a different
  // one.
  std::string placementOf(bool crossPromo) {
    add<AdsLoadingBar>(object(crossPromo ? "AdsLoading" : "Loading"),
                       [crossPromo](AdsLoadingBar& b) { b.showCrossPromo = crossPromo; });
    steps(1);  // the panel's start step
    return director->sceneNumber;
  }

  // The services hold plain pointers to these two, so they must stay alive for as long as the
  // engine is stepped.
  AdNetwork net{engine};
  AnalyticsLog analytics{"facade-test"};
  // Not owned: the engine's object carries it, and it must not be used once that object is
  // destroyed.
  AdDirector* director = nullptr;
};

TEST_F(AdsCallingTest, EachOperationReachesTheAdManager) {
  auto& screen = add<FacadeStageProbe>(object("MainScript"));
  struct Case {
    const char* name;
    std::function<void(AdsCalling&)> call;
    std::vector<std::string> events;
    std::function<void()> check;
  };
  // The cases share one ad manager and run in this order, so state carries over from one to the
  // next.
  const std::vector<Case> cases = {
      {"ShowBanner", [](AdsCalling& f) { f.ShowBanner(); }, {"BannerReqested"},
       [&] {
         // A failed ASSERT leaves only this lambda, which is enough to protect the dereference
         // below; the loop goes on to the next case.
         ASSERT_TRUE(director->bannerView) << "no banner yet: one is requested";
         EXPECT_EQ(director->bannerView->adUnitId(), "unit-banner");
       }},
      {"ShowInterstitial", [](AdsCalling& f) { f.ShowInterstitial(); },
       {"AdRequested_Scene_Interstitial", "AdRequested"}, [&] { EXPECT_EQ(director->sceneNumber, "Interstitial"); }},
      {"ShowCrossPromotion", [](AdsCalling& f) { f.ShowCrossPromotion(); }, {"AdRequested_Scene_CP", "AdRequested"},
       [&] { EXPECT_EQ(director->sceneNumber, "CP"); }},
      {"ShowRewardBasedVideo", [](AdsCalling& f) { f.ShowRewardBasedVideo(); }, {"RewardedAd_Requested"},
       [&] { EXPECT_EQ(screen.noVideo, 1) << "the video has not loaded yet: the no-video pop-up"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = analytics.lines().size();
    c.call(AdsCalling::Instance(engine));
    EXPECT_EQ(eventsSince(before), c.events);
    c.check();
  }
}

TEST_F(AdsCallingTest, HideBannerDestroysTheNetworkBanner) {
  director->ShowBanner();
  ASSERT_TRUE(director->bannerView);
  // Drops what ShowBanner logged, so the empty log at the end speaks for the two HideBanner calls
  // alone.
  trace.clear();
  // HideBanner clears the ad manager's own handle, so this copy is what can still be asked whether
  // the banner was destroyed.
  const auto banner = director->bannerView;
  AdsCalling::Instance(engine).HideBanner();
  EXPECT_EQ(director->bannerView, nullptr);
  EXPECT_TRUE(banner->destroyed());
  AdsCalling::Instance(engine).HideBanner();  // no banner: nothing to do
  EXPECT_TRUE(logs().empty());
}

TEST_F(AdsCallingTest, TheLoadingPanelAsksForItsPlacement) {
  size_t before = analytics.lines().size();
  EXPECT_EQ(placementOf(false), "Interstitial");
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"AdRequested_Scene_Interstitial", "AdRequested"}));
  // Counted afresh, or the first panel's two events would show up in the second comparison.
  before = analytics.lines().size();
  EXPECT_EQ(placementOf(true), "CP");
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"AdRequested_Scene_CP", "AdRequested"}));
}

TEST_F(AdsCallingTest, HideLoadingPutsThePanelAway) {
  GameObject& panel = object("Loading");
  add<AdsLoadingBar>(panel).HideLoading();
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(AdsCallingTest, WithoutAnAdManagerEveryOperationOnlyLogs) {
  engine.destroy(director->gameObject());
  // The step comes before the trace is cleared and the events are counted, so nothing logged
  // during the removal is mistaken for a facade call's doing.
  steps(1);
  trace.clear();
  const size_t before = analytics.lines().size();
  AdsCalling& f = AdsCalling::Instance(engine);
  f.ShowBanner();
  f.HideBanner();
  f.ShowInterstitial();
  f.ShowCrossPromotion();
  f.ShowRewardBasedVideo();
  // One identical line for each of the five calls above; a call that logged twice or stayed silent
  // would change the count.
  EXPECT_EQ(logs(), std::vector<std::string>(5, "AdsCalling: no AdDirector in this run"));
  EXPECT_TRUE(eventsSince(before).empty());
}

TEST_F(AdsCallingTest, EachEngineHasItsOwnFacadeActingOnItsOwnAdManager) {
  AdsCalling& mine = AdsCalling::Instance(engine);
  EXPECT_EQ(&AdsCalling::Instance(engine), &mine) << "made on first use, then kept";
  Engine other;
  const testing::TraceLog otherTrace(other);
  AdsCalling& theirs = AdsCalling::Instance(other);
  EXPECT_NE(&theirs, &mine);
  // The other engine's facade goes first on purpose: both ask for the same label, so after
  // mine.ShowInterstitial() the label could no longer tell whose call had arrived.
  theirs.ShowInterstitial();
  EXPECT_EQ(otherTrace.logs(), std::vector<std::string>{"AdsCalling: no AdDirector in this run"})
      << "the other engine has no ad manager; this one's is not reached";
  EXPECT_EQ(director->sceneNumber, "");
  mine.ShowInterstitial();
  EXPECT_EQ(director->sceneNumber, "Interstitial");
}

}  // namespace
}  // namespace sw
