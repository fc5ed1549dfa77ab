// The ad test panel and the ad network's mediation test suite: each button logs its own
// event before it asks the ad manager, the panel's neighbour scenes in the build order, a
// rewarded video started from a scene without the surgery selection, and the suite's list,
// its close button and its refusal without an application id.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "../support/EngineWorld.h"
#include "ads/AdDirector.h"
#include "ads/Testinga.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/MediationTestSuite.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/TextMesh.h"
#include "platform/scene/SceneManager.h"

namespace sw::testing {
namespace {

// Stands in for the surgery-selection screen, which grants a rewarded video's reward.
class RewardProbe : public Component {
 public:
  std::vector<std::string> calls;
  void UnlockStage() { calls.emplace_back("UnlockStage"); }
  void showAdNotAvailable() { calls.emplace_back("showAdNotAvailable"); }
  static void bind(Binder<RewardProbe>& b) {
    b.method("UnlockStage", &RewardProbe::UnlockStage);
    b.method("showAdNotAvailable", &RewardProbe::showAdNotAvailable);
  }
};
SW_REGISTER_COMPONENT(RewardProbe);

class AdTestPanelTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    net = std::make_unique<AdNetwork>(*engine);
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) net->settings(k).delay = 0.1;
    engine->services().ads = net.get();
    engine->services().internetReachable = false;  // no downloads; custom flags are set by hand
    GameObject& cam = engine->createObject("Main Camera");
    cam.setLocalPosition({0, 0, -10});
    engine->addComponent<Camera>(cam);
  }
  void TearDown() override {
    net.reset();  // the network goes before its engine
    GameFixture::TearDown();
  }

  AdDirector& makeDirector(const std::function<void(AdDirector&)>& configure = {}) {
    return add<AdDirector>(*engine, engine->createObject("Ads"), [&](AdDirector& a) {
      a.isLog = true;
      a.gPappId = "app-1";
      a.gPBannerID = "unit-banner";
      a.gPInterstitialID = "unit-inter";
      a.gPCrossPromoID = "unit-cp";
      a.gPRewardedID = "unit-video";
      if (configure) configure(a);
    });
  }
  Testinga& makePanel(bool startSuite = false) {
    return add<Testinga>(*engine, engine->createObject("Panel"), [&](Testinga& t) { t.startMediationTest = startSuite; });
  }
  std::vector<std::string> adWhats() const {
    std::vector<std::string> w;
    for (const auto& j : linesOf("ad")) w.push_back(j.value("what", ""));
    return w;
  }
  bool adSaid(const std::string& what) const {
    const auto w = adWhats();
    return std::find(w.begin(), w.end(), what) != w.end();
  }
  MediationTestSuite* suite() const {
    GameObject* o = engine->find(MediationTestSuite::kObjectName);
    return o ? o->getComponent<MediationTestSuite>() : nullptr;
  }

  std::unique_ptr<AdNetwork> net;
};

TEST_F(AdTestPanelTest, EachButtonLogsItsEventThenMakesItsCall) {
  struct Case {
    const char* button;
    std::vector<std::string> events;  // in order: the button's own first
    const char* adCall;               // an ad line the call makes, or empty
    const char* logLine;              // a log line the call writes, or empty
  };
  const Case cases[] = {
      {"ShowBanner", {"ShowBanner", "BannerReqested"}, "banner.create", ""},
      {"HideBanner", {"HideBanner"}, "banner.destroy", ""},
      {"ShowInterstitial", {"ShowInterstitial", "AdRequested_Scene_Interstitial", "AdRequested"}, "", ""},
      {"ShowCrossPromotion", {"ShowCrossPromotion", "AdRequested_Scene_CP", "AdRequested"}, "", ""},
      {"ShowRewardBasedVideo", {"ShowRewardBasedVideo", "RewardedAdShown"}, "rewarded.show", ""},
      {"ShowCustomCP", {"ShowCustomCP"}, "", "AdDirector: no RemoteAds, ShowCustomCP skipped"},
      {"ShowCustomBanner", {"ShowCustomBanner"}, "", "AdDirector: no RemoteAds, ShowCustomBanner skipped"},
      {"ShowCustomIcon", {"ShowCustomIcon"}, "", "AdDirector: no RemoteAds, ShowCustomIcon skipped"},
      {"HideCustomBanner", {"HideCustomBanner"}, "", "AdDirector: no RemoteAds, HideCustomBanner skipped"},
      {"HideCustomIcon", {"HideCustomIcon"}, "", "AdDirector: no RemoteAds, HideCustomIcon skipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A fresh manager per button: ShowBanner needs none on screen, HideBanner one.
    const bool bannerFirst = std::string(c.button) != "ShowBanner";
    AdDirector& d = makeDirector([&](AdDirector& a) { a.showBannerOnStart = bannerFirst; });
    d.EnableCustomCP = d.EnableCustomBanner = d.EnableCustomIcon = true;  // offline turned them off
    Testinga& panel = makePanel();
    seconds(0.2);  // every ad loaded
    clearTrace();
    ASSERT_TRUE(engine->callMethod(panel, c.button));
    step();
    EXPECT_EQ(events(), c.events);
    if (*c.adCall) {
      EXPECT_TRUE(adSaid(c.adCall));
    }
    if (*c.logLine) {
      EXPECT_TRUE(logged(c.logLine));
    }
    EXPECT_TRUE(texts("error").empty());
    if (std::string(c.button) == "ShowInterstitial") {
      EXPECT_EQ(d.sceneNumber, "Interstitial");
    }
    if (std::string(c.button) == "ShowCrossPromotion") {
      EXPECT_EQ(d.sceneNumber, "CP");
    }
    if (net->hasShownAd()) net->closeShownAd();
    seconds(1.5);
    engine->destroy(d.gameObject());
    engine->destroy(panel.gameObject());
    step();
  }
}

TEST_F(AdTestPanelTest, CustomContentShowsNothingUntilItsFlagIsOn) {
  AdDirector& d = makeDirector();
  Testinga& panel = makePanel();
  ASSERT_FALSE(d.EnableCustomCP || d.EnableCustomBanner || d.EnableCustomIcon);
  clearTrace();
  for (const char* button : {"ShowCustomCP", "ShowCustomBanner", "ShowCustomIcon"}) engine->callMethod(panel, button);
  step();
  EXPECT_EQ(events(), (std::vector<std::string>{"ShowCustomCP", "ShowCustomBanner", "ShowCustomIcon"}));
  EXPECT_EQ(std::count_if(texts("log").begin(), texts("log").end(),
                          [](const std::string& t) { return t.find("no RemoteAds") != std::string::npos; }),
            0)
      << "with the flags off the ad manager does not even look for the promotion";
}

TEST_F(AdTestPanelTest, ButtonsWithoutAnAdManagerEndTheirStep) {
  Testinga& panel = makePanel();
  clearTrace();
  EXPECT_TRUE(engine->callMethod(panel, "ShowBanner"));
  step();
  EXPECT_TRUE(events().empty());
  ASSERT_EQ(texts("error").size(), 1u);
  EXPECT_NE(texts("error")[0].find("no AdDirector"), std::string::npos);
}

// The panel steps one build index up or down; past either end of the build order it stays.
TEST_F(AdTestPanelTest, NextAndBackLoadTheNeighbourScenes) {
  const std::vector<std::string>& order = engine->scenes().buildOrder();
  const int panelIndex = static_cast<int>(std::find(order.begin(), order.end(), "AdTestPanel") - order.begin());
  ASSERT_LT(panelIndex, static_cast<int>(order.size()));
  struct Case {
    int from;
    const char* button;
    int to;  // -1: no move
  };
  const int last = static_cast<int>(order.size()) - 1;
  const Case cases[] = {
      {panelIndex, "nextLevel", panelIndex + 1 <= last ? panelIndex + 1 : -1},
      {panelIndex, "backLevel", panelIndex - 1},
      {0, "backLevel", -1},
      {last, "nextLevel", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.from));
    load(order[static_cast<size_t>(c.from)]);
    Testinga& panel = makePanel();
    clearTrace();
    engine->callMethod(panel, c.button);
    step(2);
    if (c.to < 0) {
      EXPECT_EQ(engine->scenes().currentIndex(), c.from);
      EXPECT_TRUE(logged("scene: no scene at build index " + std::to_string(c.button[0] == 'n' ? c.from + 1 : c.from - 1)));
    } else {
      EXPECT_EQ(engine->scenes().currentIndex(), c.to);
      EXPECT_EQ(engine->scenes().currentName(), order[static_cast<size_t>(c.to)]);
    }
  }
}

// Only the surgery selection grants the reward or reports a missing video; from the panel,
// with no "MainScript" about, neither the reward nor the report does anything.
TEST_F(AdTestPanelTest, RewardedVideoWithoutTheSurgerySelectionDoesNothing) {
  for (const bool filled : {true, false}) {
    for (const bool withSelection : {false, true}) {
      SCOPED_TRACE(std::string(filled ? "video ready" : "no video") + (withSelection ? ", with MainScript" : ""));
      net->settings(AdKind::Rewarded).fill = filled;
      AdDirector& d = makeDirector([](AdDirector& a) { a.showBannerOnStart = false; });
      Testinga& panel = makePanel();
      RewardProbe* probe = nullptr;
      if (withSelection) probe = &engine->addComponent<RewardProbe>(engine->createObject("MainScript"));
      seconds(0.2);
      clearTrace();
      engine->callMethod(panel, "ShowRewardBasedVideo");
      seconds(0.5);  // past the reward's 0.3 s
      EXPECT_EQ(net->hasShownAd(), filled);
      EXPECT_TRUE(texts("error").empty());
      if (probe) {
        EXPECT_EQ(probe->calls, std::vector<std::string>{filled ? "UnlockStage" : "showAdNotAvailable"});
      }
      if (net->hasShownAd()) net->closeShownAd();
      seconds(0.5);
      if (probe) engine->destroy(probe->gameObject());
      engine->destroy(d.gameObject());
      engine->destroy(panel.gameObject());
      step();
    }
  }
}

TEST_F(AdTestPanelTest, SuiteWithoutAnApplicationIdLogsOnceAndOpensNothing) {
  struct Case {
    const char* what;
    bool atStart;
  };
  for (const Case c : {Case{"by its button", false}, Case{"at the scene's start", true}}) {
    SCOPED_TRACE(c.what);
    AdDirector& d = makeDirector([](AdDirector& a) { a.gPappId = ""; });
    ASSERT_TRUE(d.gPappId.empty()) << "the test settings name no application id";
    Testinga& panel = makePanel(c.atStart);
    clearTrace();
    step();
    if (!c.atStart) engine->callMethod(panel, "ShowMediationTestSuite");
    step();
    EXPECT_EQ(suite(), nullptr);
    EXPECT_EQ(trace->containing("log", "mediation test suite"), 1u);
    EXPECT_FALSE(adSaid("mediationTestSuite.show"));
    engine->destroy(d.gameObject());
    engine->destroy(panel.gameObject());
    step();
  }
}

TEST_F(AdTestPanelTest, SuiteOpensAtTheStartWithTheManagersApplicationId) {
  for (const bool atStart : {false, true}) {
    SCOPED_TRACE(atStart ? "startMediationTest set" : "startMediationTest clear");
    AdDirector& d = makeDirector();
    Testinga& panel = makePanel(atStart);
    step(2);
    ASSERT_EQ(suite() != nullptr, atStart);
    if (atStart) {
      EXPECT_EQ(suite()->appId(), "app-1");
      suite()->CloseSuite();
      step();
    }
    engine->destroy(d.gameObject());
    engine->destroy(panel.gameObject());
    step();
  }
}

// The list follows the network step by step: loading, ready, failed with the network's
// message, on screen.
TEST_F(AdTestPanelTest, SuiteListsEveryAdUnitWithItsState) {
  net->settings(AdKind::Interstitial).fill = false;
  net->settings(AdKind::Interstitial).error = "Network Error";
  makeDirector();
  Testinga& panel = makePanel();
  step();
  engine->callMethod(panel, "ShowMediationTestSuite");
  step();
  ASSERT_NE(suite(), nullptr);
  const auto rowFor = [&](const std::string& unit) {
    for (const std::string& r : suite()->rows())
      if (r.find("  " + unit + "  ") != std::string::npos) return r;
    return std::string("(no row for " + unit + ")");
  };
  struct Expect {
    const char* unit;
    const char* before;
    const char* after;
  };
  const Expect units[] = {
      {"unit-inter", "interstitial  unit-inter  loading", "interstitial  unit-inter  failed: Network Error"},
      {"unit-cp", "interstitial  unit-cp  loading", "interstitial  unit-cp  failed: Network Error"},
      {"unit-video", "rewarded  unit-video  loading", "rewarded  unit-video  ready"},
      {"unit-banner", "banner  unit-banner  loading", "banner  unit-banner  on screen"},
  };
  for (const Expect& u : units) EXPECT_EQ(rowFor(u.unit), u.before);
  seconds(0.2);
  for (const Expect& u : units) EXPECT_EQ(rowFor(u.unit), u.after);
  // What the panel draws is the same list.
  GameObject* rows = engine->find(MediationTestSuite::kObjectName)->findChild("SuiteRows");
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->childCount(), static_cast<int>(suite()->rows().size()));
  EXPECT_EQ(rows->child(0).getComponent<TextMesh>()->text, suite()->rows()[0]);

  net->rewardedVideo()->show();
  step(2);
  EXPECT_EQ(rowFor("unit-video"), "rewarded  unit-video  on screen");
}

TEST_F(AdTestPanelTest, SuiteWithNoAdsSaysSoAndItsCloseButtonRemovesIt) {
  // Settings without ad units too, or the director takes the fixture's.
  ASSERT_TRUE(config.loadText(R"({"packageId": "org.sunnyward.game"})", "settings.json")) << config.error();
  makeDirector([](AdDirector& a) { a.gPBannerID = a.gPInterstitialID = a.gPCrossPromoID = a.gPRewardedID = ""; });
  // A button of the scene behind the suite, right under its wall.
  GameObject& behind = object(*engine, "Behind", {-5, 0, 0});
  add<BoxCollider>(*engine, behind, [](BoxCollider& b) { b.size = {1.6f, 1.6f, 1}; });
  Testinga& panel = makePanel();
  add<Button>(*engine, behind, [&](Button& b) { b.onClick = {CallAction{panel.gameObject().ref(), "ShowBanner", {}}}; });
  engine->callMethod(panel, "ShowMediationTestSuite");
  step();
  ASSERT_NE(suite(), nullptr);
  // The network's one rewarded video exists even without a unit; nothing else was made.
  EXPECT_EQ(suite()->rows(), std::vector<std::string>{"rewarded  (no unit id)  not loaded"});

  clearTrace();
  tap("Behind");
  EXPECT_TRUE(events().empty()) << "the suite's wall takes the touch";
  tap("SuiteClose");
  EXPECT_EQ(suite(), nullptr);
  EXPECT_TRUE(adSaid("mediationTestSuite.close"));
  tap("Behind");
  EXPECT_EQ(events(), (std::vector<std::string>{"ShowBanner", "BannerReqested"}))
      << "with the suite closed the scene is played again";
}

// The back key first closes the suite, then steps back as the panel's back arrow does.
TEST_F(AdTestPanelTest, BackKeyClosesTheSuiteThenStepsBack) {
  const auto& order = engine->scenes().buildOrder();
  const int panelIndex = static_cast<int>(std::find(order.begin(), order.end(), "AdTestPanel") - order.begin());
  ASSERT_GT(panelIndex, 0);
  load(order[static_cast<size_t>(panelIndex)]);
  if (!engine->findObjectOfType<Testinga>()) makePanel();
  ASSERT_NE(MediationTestSuite::Show(*engine, "app-1"), nullptr);
  step();
  pressBack();
  EXPECT_EQ(suite(), nullptr);
  EXPECT_EQ(engine->scenes().currentIndex(), panelIndex) << "one press, one change";
  pressBack();
  step();
  EXPECT_EQ(engine->scenes().currentIndex(), panelIndex - 1);
}

TEST_F(AdTestPanelTest, SuiteBeforeAnyAdIsMadeSaysSo) {
  ASSERT_NE(MediationTestSuite::Show(*engine, "app-1"), nullptr);
  step();
  EXPECT_EQ(suite()->rows(), std::vector<std::string>{"No ad units yet"});
  // A second open keeps the one panel.
  EXPECT_EQ(MediationTestSuite::Show(*engine, "app-2"), suite());
  EXPECT_EQ(suite()->appId(), "app-2");
  step();
  suite()->CloseSuite();
  step();
  EXPECT_EQ(suite(), nullptr) << "no second panel was left under the first";
}

}  // namespace
}  // namespace sw::testing

namespace sw::testing {
namespace {

// The panel's own scene: every key is labelled with the operation it runs, and a tap on it
// runs that operation (the ad keys log the event of the same name first).
class AdTestPanelSceneTest : public GameFixture {};

TEST_F(AdTestPanelSceneTest, EveryKeyRunsTheOperationOnItsLabel) {
  const char* adKeys[] = {"ShowBanner",   "HideBanner",       "ShowInterstitial", "ShowCrossPromotion",
                          "ShowRewardBasedVideo", "ShowCustomCP", "ShowCustomBanner", "ShowCustomIcon",
                          "HideCustomBanner", "HideCustomIcon"};
  for (const char* key : adKeys) {
    SCOPED_TRACE(key);
    load("AdTestPanel");
    GameObject& k = at(key);
    EXPECT_EQ(k.findChild("Label")->getComponent<TextMesh>()->text, key);
    const Vec3 half = k.getComponent<BoxCollider>()->worldBounds().extents;
    EXPECT_GE(2 * std::min(half.x, half.y), 0.8f) << "a finger-sized key";
    seconds(1.2);  // past the ad manager's start
    clearTrace();
    tap(key);
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events()[0], key);
    EXPECT_TRUE(texts("error").empty());
  }
}

TEST_F(AdTestPanelSceneTest, NavigationAndSuiteKeys) {
  const auto& order = engine->scenes().buildOrder();
  const int panel = static_cast<int>(std::find(order.begin(), order.end(), "AdTestPanel") - order.begin());
  struct Case {
    const char* key;
    int to;  // build index after the tap
  };
  // At the end of the build order there is nothing to step on to: the panel stays.
  const int next = panel + 1 < static_cast<int>(order.size()) ? panel + 1 : panel;
  for (const Case c : {Case{"backLevel", panel - 1}, Case{"nextLevel", next}}) {
    SCOPED_TRACE(c.key);
    load("AdTestPanel");
    tap(c.key);
    step();
    EXPECT_EQ(engine->scenes().currentIndex(), c.to);
  }
  // The test settings name no application id: one line, no suite, the panel stays.
  load("AdTestPanel");
  clearTrace();
  tap("ShowMediationTestSuite");
  EXPECT_EQ(engine->find(MediationTestSuite::kObjectName), nullptr);
  EXPECT_EQ(trace->containing("log", "mediation test suite"), 1u);
  EXPECT_EQ(engine->scenes().currentName(), "AdTestPanel");
}

}  // namespace
}  // namespace sw::testing
