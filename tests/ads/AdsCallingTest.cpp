// The facade and the ad loading panel: which placement reaches the ad manager, and the
// banner the facade takes down.
#include "ads/AdsCalling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdDirector.h"
#include "ads/AdsLoadingBar.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"

namespace sw {
namespace {

using nlohmann::json;

template <class D>
constexpr bool kHasPlacements = requires(D& d) {
  d.ShowInterstitial(std::string{});
  d.ShowCrossPromotion(std::string{});
};

class AdsCallingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.trace().setSink([this](const std::string& line) { trace.push_back(json::parse(line)); });
    engine.services().ads = &net;
    GameObject& o = engine.createObject("AdManager");
    director = &engine.addComponent<AdDirector>(o);
  }
  bool logged(const std::string& part) const {
    for (const auto& j : trace)
      if (j["kind"] == "log" && j["text"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
  }
  std::string placementOf(bool crossPromo) {
    GameObject& panel = engine.createObject(crossPromo ? "AdsLoading" : "Loading");
    engine.addComponent<AdsLoadingBar>(panel).showCrossPromo = crossPromo;
    engine.step();  // the panel's start step
    return director->sceneNumber;
  }

  Engine engine;
  AdNetwork net{engine};
  AdDirector* director = nullptr;
  std::vector<json> trace;
};

TEST_F(AdsCallingTest, OneFacadeForTheProcess) { EXPECT_EQ(&AdsCalling::Instance(), &AdsCalling::Instance()); }

TEST_F(AdsCallingTest, HideBannerDestroysTheNetworkBanner) {
  director->bannerView = net.createBanner("unit-b", AdSize::SmartBanner, AdPosition::Top);
  const auto banner = director->bannerView;
  AdsCalling::Instance().HideBanner(engine);
  EXPECT_EQ(director->bannerView, nullptr);
  EXPECT_TRUE(banner->destroyed());
  AdsCalling::Instance().HideBanner(engine);  // no banner: nothing to do
}

TEST_F(AdsCallingTest, TheLoadingPanelAsksForItsPlacement) {
  if constexpr (kHasPlacements<AdDirector>) {
    EXPECT_EQ(placementOf(false), "Interstitial");
    EXPECT_EQ(placementOf(true), "CP");
  } else {
    placementOf(false);
    EXPECT_TRUE(logged("placement \"Interstitial\" skipped"));
    placementOf(true);
    EXPECT_TRUE(logged("placement \"CP\" skipped"));
  }
}

TEST_F(AdsCallingTest, HideLoadingPutsThePanelAway) {
  GameObject& panel = engine.createObject("Loading");
  auto& bar = engine.addComponent<AdsLoadingBar>(panel);
  bar.HideLoading();
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(AdsCallingTest, WithoutAnAdManagerTheFacadeOnlyLogs) {
  engine.destroy(director->gameObject());
  engine.step();
  AdsCalling::Instance().ShowBanner(engine);
  AdsCalling::Instance().ShowInterstitial(engine);
  AdsCalling::Instance().HideBanner(engine);
  EXPECT_TRUE(logged("AdsCalling: no AdDirector"));
}

}  // namespace
}  // namespace sw
