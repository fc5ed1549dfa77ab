// The children's ad rules on the real scenes and the simulated network: when a full-screen
// placement may run (the first treatment, a treatment under way, the spell between two), the
// early close and the back key on an ad, the banner under pop-ups and the grown-up check,
// and the marks every request carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "ads/AdDirector.h"
#include "platform/ads/AdNetwork.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/ParentalGate.h"
#include "session/GameManager.h"
#include "session/Prefs.h"

namespace sw::testing {
namespace {

std::string settingsWith(const std::string& ads) {
  return R"({"packageId": "org.sunnyward.game", "ads": {"interstitialId": "unit-inter", "crossPromoId": "unit-cp",
            "rewardedId": "unit-video", "bannerId": "unit-banner")" +
         (ads.empty() ? std::string() : ", " + ads) + "}}";
}

class FamiliesAdRulesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    use("\"interstitialSpell\": 20");
    net = std::make_unique<AdNetwork>(*engine);
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) net->settings(k).delay = 0.1;
    engine->services().ads = net.get();
    engine->services().internetReachable = false;  // no offers: only the network's ads
  }
  void TearDown() override {
    net.reset();
    GameFixture::TearDown();
  }
  // A new game on an empty data folder, for the next case of a table.
  void fresh() {
    TearDown();
    std::filesystem::remove(dir / "settings.db");
    SetUp();
  }
  void use(const std::string& ads) {
    ASSERT_TRUE(config.loadText(settingsWith(ads), "settings.json", {})) << config.error();
  }
  AdDirector& director() {
    AdDirector* d = AdDirector::Instance(*engine);
    if (!d) throw MissingReference("test: no AdDirector");
    return *d;
  }
  // What became of the full-screen placements since the trace was cleared: "shown" when an
  // ad came on screen (it is closed again), else the reason the rules logged for holding one
  // back, else "none" when nothing asked for one.
  std::string outcome() {
    seconds(1.2);
    if (net->hasShownAd()) {
      seconds(0.6);
      net->closeShownAd();
      step(2);
      return "shown";
    }
    for (const std::string& t : texts("log"))
      if (const auto at = t.find(" skipped: "); t.starts_with("AdDirector: placement ") && at != std::string::npos)
        return t.substr(at + 10);
    return "none";
  }
  // Loads the scenes in order, as the player reaches them: what each one's own placement did.
  std::vector<std::string> visit(const std::vector<std::string>& scenes) {
    std::vector<std::string> out;
    for (const std::string& s : scenes) {
      clearTrace();
      load(s);
      out.push_back(outcome());
    }
    return out;
  }
  // Trace lines of the network with `what`, and when `ignored` is given, that reason.
  int closes(const std::string& what = "interstitial.closed", const std::string& ignored = "") const {
    int n = 0;
    for (const auto& l : linesOf("ad"))
      n += l.value("what", "") == what && l.value("ignored", "") == ignored;
    return n;
  }
  // The closing scene's own interstitial after a treatment, left on screen.
  void adAfterATreatment() {
    load("MouthCare");
    step(10);
    load("Last");
    ASSERT_TRUE(stepUntil([&] { return net->hasShownAd(); }));
  }
  // Asks for an interstitial now, as a scene would.
  std::string place(const std::string& label) {
    clearTrace();
    director().ShowInterstitial(label);
    return outcome();
  }

  std::unique_ptr<AdNetwork> net;
};

// The scenes' own placements: a treatment, the closing scene and every menu after the first
// ask for an interstitial as the player arrives.
TEST_F(FamiliesAdRulesTest, FullScreenAdsWaitForAFinishedTreatmentAndNoneComesDuringOne) {
  struct Case {
    const char* name;
    std::vector<std::string> scenes;
    std::vector<std::string> outcomes;  // of each scene's own placement
  };
  const std::string notYet = "no treatment finished yet in this run";
  const std::string during = "a treatment is under way";
  const Case cases[] = {
      {"the first menu of a run asks for none", {"MainMenu"}, {"none"}},
      {"backing out of a treatment finishes none", {"StageSelection", "MouthCare", "StageSelection"}, {notYet, notYet, notYet}},
      {"after a finished treatment", {"StageSelection", "MouthCare", "Last"}, {notYet, notYet, "shown"}},
      {"a treatment under way", {"MouthCare", "Last", "MouthCare"}, {notYet, "shown", during}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    EXPECT_EQ(visit(c.scenes), c.outcomes);
  }
  // Asked for in the middle of a treatment, by anything, an ad waits for its end.
  fresh();
  visit({"MouthCare", "Last", "MouthCare"});
  seconds(30);  // beyond the spell
  EXPECT_EQ(place("Scene"), during);
  EXPECT_TRUE(events().empty()) << "no analytics events for a placement that did not run";
  int lines = 0;
  for (const std::string& t : texts("log")) lines += t.find(" skipped: ") != std::string::npos;
  EXPECT_EQ(lines, 1) << "a skipped placement logs one line";
  fresh();
  visit({"BloodTest", "BloodReport"});
  seconds(30);
  EXPECT_EQ(place("Scene"), during) << "one finished, the next under way";
}

// One full-screen ad in a spell, counted from the one let through.
TEST_F(FamiliesAdRulesTest, OneFullScreenAdASpell) {
  struct Case {
    const char* name;
    std::string ads;
    double gap;  // seconds after the closing scene's ad
    std::string second;
  };
  const std::string held = "the last full-screen ad was ";
  const Case cases[] = {
      {"within a spell of 20 s", "\"interstitialSpell\": 20", 5, held},
      {"after a spell of 20 s", "\"interstitialSpell\": 20", 19, "shown"},
      {"3 minutes by default", "", 60, held},
      {"a bad spell keeps the default", "\"interstitialSpell\": -3", 60, held},
      {"families off: one after another", "\"families\": false", 0, "shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    use(c.ads);
    ASSERT_EQ(visit({"MouthCare", "Last"}).back(), "shown");
    seconds(c.gap);
    const std::string got = place("Scene");
    EXPECT_EQ(got.substr(0, c.second.size()), c.second) << got;
    const std::vector<std::string> ev = events();
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "AdRequested_Scene_Scene") != ev.end(), got == "shown")
        << "analytics events for the placements that run, as ever";
  }
  fresh();
  use("\"families\": false");
  EXPECT_EQ(visit({"StageSelection"}), std::vector<std::string>{"shown"}) << "off, the game's own rules";
}

TEST_F(FamiliesAdRulesTest, EveryRequestIsMarkedChildDirectedRatedGAndNotPersonal) {
  for (const bool families : {true, false}) {
    SCOPED_TRACE(families ? "families on" : "families off");
    fresh();
    use(std::string("\"families\": ") + (families ? "true" : "false"));
    store.setString(prefs::kSavedName, "Mila");
    visit({"MainMenu"});
    director().RequestBanner();
    step(10);
    int loads = 0;
    for (const auto& l : linesOf("ad")) {
      const std::string what = l.value("what", "");
      if (!what.ends_with(".load")) continue;
      ++loads;
      SCOPED_TRACE(what);
      EXPECT_EQ(l.value("childDirected", false), families);
      EXPECT_EQ(l.value("maxAdContentRating", ""), families ? "G" : "");
      EXPECT_EQ(l.value("nonPersonalized", false), families);
      EXPECT_EQ(l.dump().find("Mila"), std::string::npos) << "no name in a request";
      EXPECT_EQ(l["testDevices"], nlohmann::json::array({"SIMULATOR"})) << "no device id of the player";
    }
    EXPECT_GE(loads, 4) << "interstitial, offer unit, video and banner";
    for (const AdUnitStatus& u : net->units()) {
      EXPECT_EQ(u.childDirected, families);
      EXPECT_EQ(u.maxAdContentRating, families ? "G" : "");
    }
    EXPECT_EQ(net->state().dump().find("\"childDirected\":true") != std::string::npos, families)
        << "the network's state shows the marks";
  }
}

// The close of a child-directed full-screen ad: shown from the first frame, a tap on it in
// the first half second is held back (one of a hand already on the screen), and it works
// from then on, well within 5 s.
TEST_F(FamiliesAdRulesTest, TheCloseShowsAtOnceAndWorksWithinFiveSeconds) {
  struct Case {
    const char* name;
    bool families;
    double tapAt;  // seconds after the ad appeared
    bool closes;
  };
  const Case cases[] = {
      {"at once", true, 0.1, false},       {"just before half a second", true, 0.45, false},
      {"at half a second", true, 0.55, true}, {"at 5 s", true, 5.0, true},
      {"families off, at once", false, 0.1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    use(std::string("\"families\": ") + (c.families ? "true" : "false"));
    adAfterATreatment();
    const GameObject* close = engine->find("AdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->activeInHierarchy()) << "the close control shows with the ad";
    seconds(c.tapAt);
    clearTrace();
    tap("AdClose");
    step(2);
    // With the children's rules off the closing scene may put up its next ad at once, so
    // the close is read from the trace.
    EXPECT_EQ(closes(), c.closes ? 1 : 0);
    EXPECT_EQ(closes("user.close", "too soon after the ad appeared"), c.closes ? 0 : 1) << "a held-back tap is traced";
    if (!c.closes) {
      seconds(0.5);
      tap("AdClose");
      step(2);
      EXPECT_EQ(closes(), 1) << "the next tap closes it";
    }
  }
}

// The back key with an ad on screen closes the ad, and nothing opens in the scene behind it;
// the next press is the scene's again.
TEST_F(FamiliesAdRulesTest, TheBackKeyClosesTheAdNotTheSceneBehind) {
  struct Case {
    const char* scene;
    const char* popUp;   // what the key opens in the scene when no ad shows, or
    const char* leadsTo;  // the scene it leads to
  };
  const Case cases[] = {{"MainMenu", "ExitMenu", nullptr},
                        {"CharacterSelection", "BackPopUp", nullptr},
                        {"MouthCare", "BackPopUp", nullptr},
                        {"BloodReport", "BackPopUp", nullptr},
                        {"ParentsCorner", nullptr, "MainMenu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    fresh();
    use("\"families\": false");  // an ad on any screen
    visit({c.scene});
    director().ShowInterstitial("Scene");
    ASSERT_TRUE(stepUntil([&] { return net->hasShownAd(); }));
    clearTrace();
    pressBack();
    step(2);
    EXPECT_FALSE(net->hasShownAd()) << "the key closes the ad";
    EXPECT_EQ(engine->scenes().currentName(), c.scene);
    if (c.popUp) {
      EXPECT_FALSE(at(c.popUp).activeInHierarchy()) << "nothing opens behind the ad";
    }
    EXPECT_TRUE(texts("error").empty());
    // The next press is the scene's again.
    pressBack();
    step(2);
    if (c.popUp) {
      EXPECT_TRUE(at(c.popUp).activeInHierarchy());
    } else {
      EXPECT_EQ(engine->scenes().currentName(), c.leadsTo);
    }
  }
}

// A tap on a child-directed ad goes through the grown-up check before anything leaves the
// game; a wrong answer or the back key leaves nothing.
TEST_F(FamiliesAdRulesTest, AClickOnAnAdLeavesOnlyThroughTheGrownUpCheck) {
  struct Case {
    const char* name;
    int answer;  // 1 right, 0 wrong, -1 the back key
    bool left;
  };
  const Case cases[] = {{"right answer", 1, true}, {"wrong answer", 0, false}, {"back key", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    adAfterATreatment();
    seconds(0.6);
    clearTrace();
    ASSERT_TRUE(net->clickShownAd());
    step(2);
    ASSERT_NE(ParentalGate::open(*engine), nullptr) << "the check comes first";
    EXPECT_TRUE(events().empty()) << "nothing left the game yet";
    if (c.answer >= 0) answerGate(c.answer == 1);
    else pressBack();
    step(2);
    const std::vector<std::string> ev = events();
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "AdClicked") != ev.end(), c.left);
    EXPECT_TRUE(net->hasShownAd() || c.answer == -1) << "the ad stays until it is closed";
    if (c.answer == -1) {
      EXPECT_TRUE(net->hasShownAd()) << "the key closed the check, not the ad";
      EXPECT_EQ(ParentalGate::open(*engine), nullptr);
    }
  }
}

// The banner does not share the screen with a full-screen ad, the grown-up check or a pop-up,
// and comes back when they go.
TEST_F(FamiliesAdRulesTest, TheBannerHidesUnderWhatCoversTheScreen) {
  struct Case {
    const char* name;
    std::string blocker;
  };
  const Case cases[] = {{"a full-screen ad", "a full-screen ad"},
                        {"the grown-up check", "the grown-up check"},
                        {"the exit pop-up", "a pop-up"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    use("\"interstitialSpell\": 0");
    visit({"MouthCare", "Last", "MainMenu"});
    seconds(3);  // the menu's loading panel goes
    director().RequestBanner();
    director().ShowBanner();
    step(12);
    ASSERT_TRUE(director().bannerView && director().bannerView->isShown());
    clearTrace();
    if (c.blocker == "a full-screen ad") {
      director().ShowInterstitial("Scene");
      ASSERT_TRUE(stepUntil([&] { return net->hasShownAd(); }));
    } else if (c.blocker == "the grown-up check") {
      tap("ParentsButton");
    } else {
      pressBack();
    }
    step(2);
    EXPECT_FALSE(director().bannerView->isShown());
    EXPECT_TRUE(director().bannerHeldBack());
    // Before a full-screen ad its loading panel may be what the banner waits for first.
    if (c.blocker != "a full-screen ad") {
      EXPECT_TRUE(logged("AdDirector: banner waits: " + c.blocker));
    }
    if (c.blocker == "a full-screen ad") {
      seconds(0.6);
      net->closeShownAd();
    } else if (c.blocker == "the grown-up check") {
      ParentalGate::open(*engine)->Cancel();
    } else {
      pressBack();
    }
    step(3);
    EXPECT_TRUE(director().bannerView->isShown()) << "back once the screen is clear";
    EXPECT_TRUE(logged("AdDirector: banner back"));
  }
}

}  // namespace
}  // namespace sw::testing
