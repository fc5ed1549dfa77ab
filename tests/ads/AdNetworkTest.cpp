// The simulated ad network: when loads answer, the order of every event as a real network
// gives it, that events only ever arrive from the frame hook, and the placeholder on screen.
#include "platform/ads/AdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/EngineWorld.h"
#include "platform/ads/AdScriptCommands.h"
#include "platform/ads/MediationTestSuite.h"
#include "platform/ui/ParentalGate.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/TextMesh.h"
#include "platform/input/PointerInput.h"

namespace sw {
namespace {

using nlohmann::json;

// The network is built on the base fixture's engine. A base outlives the members of a derived
// class, so the network is destroyed while that engine still exists.
class AdNetworkTest : public testing::EngineWorld {
 protected:
  void SetUp() override { engine.addComponent<Camera>(object("Main Camera", {0, 0, -10})); }

  // Subscribes to every event of an ad object, noting "name@frame".
  void listen(AdObject& a, const std::string& label) {
    // The label is captured by copy because the handlers run long after listen() has returned and
    // its argument is gone.
    a.onAdLoaded += [this, label] { note(label + ".loaded"); };
    a.onAdFailedToLoad += [this, label](const std::string& m) { note(label + ".failed:" + m); };
    a.onAdOpening += [this, label] { note(label + ".opening"); };
    a.onAdClosed += [this, label] { note(label + ".closed"); };
    a.onAdLeavingApplication += [this, label] { note(label + ".left"); };
    // The start and reward events belong to rewarded videos. For an interstitial or a banner the
    // cast gives null and the common handlers are all there is.
    if (auto* v = dynamic_cast<AdRewardedVideo*>(&a)) {
      v->onAdStarted += [this, label] { note(label + ".started"); };
      v->onAdRewarded += [this, label](const AdReward& r) {
        // The amount is cut to a whole number, so a reward of 10 coins reads "v.rewarded:coins:10"
        // without decimals.
        note(label + ".rewarded:" + r.type + ":" + std::to_string(static_cast<int>(r.amount)));
      };
    }
  }
  // The frame number is taken when the event arrives, not when the call was made, which lets a
  // test pin the exact step: "i.loaded@30" means delivered during frame 30.
  void note(const std::string& what) { events.push_back(what + "@" + std::to_string(engine.frame())); }
  static AdRequest request() { return AdRequest::Builder().addTestDevice(std::string(AdRequest::kSimulatorDevice)).build(); }
  // Keeps the order of the trace, so a test can compare a whole run of calls and events at once.
  // An ad line must carry a text under "what", or get() throws.
  std::vector<std::string> adWhats() const {
    std::vector<std::string> w;
    for (const auto& j : trace.lines("ad")) w.push_back(j["what"].get<std::string>());
    return w;
  }

  AdNetwork net{engine};
  std::vector<std::string> events;
};

TEST_F(AdNetworkTest, LoadsAnswerAfterTheirDelayAndFillOrFailPerKind) {
  net.settings(AdKind::Interstitial).delay = 0.5;  // 30 steps
  net.settings(AdKind::Banner).fill = false;
  net.settings(AdKind::Banner).error = "Network Error";
  auto inter = net.createInterstitial("unit-i");
  auto banner = net.createBanner("unit-b", AdSize::SmartBanner, AdPosition::Top);
  listen(*inter, "i");
  listen(*banner, "b");
  inter->loadAd(request());
  banner->loadAd(request());
  EXPECT_TRUE(events.empty()) << "no event inside the call that asks for it";
  // One step short of the delay: 0.5 s is 30 steps, so nothing may have been answered after 29.
  steps(29);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(inter->isLoaded());
  steps(1);
  EXPECT_EQ(events, std::vector<std::string>{"i.loaded@30"});
  EXPECT_TRUE(inter->isLoaded());
  // The banner still has the default delay of one second, 60 steps. Both loads were asked for at
  // frame 0, so its failure is due at frame 60, 30 steps after the interstitial's answer.
  steps(30);
  EXPECT_EQ(events, (std::vector<std::string>{"i.loaded@30", "b.failed:Network Error@60"}));
  EXPECT_FALSE(banner->isLoaded());

  // Changed settings decide loads answered from then on, even those already asked for.
  events.clear();
  // Asked for at frame 60 while fill is still off. The setting is turned on before the answer is
  // due, so the load succeeds 60 steps later, at frame 120. A loaded banner appears without a call
  // to show().
  banner->loadAd(request());
  net.settings(AdKind::Banner).fill = true;
  steps(60);
  EXPECT_EQ(events, std::vector<std::string>{"b.loaded@120"});
  EXPECT_TRUE(banner->visibleOnScreen());
}

TEST_F(AdNetworkTest, FullScreenAdsReportTheirEventsInTheOrderOfARealNetwork) {
  net.settings(AdKind::Interstitial).delay = 0;
  net.settings(AdKind::Rewarded).delay = 0;
  net.video().duration = 1;  // 60 steps
  net.video().rewardType = "coins";
  net.video().rewardAmount = 10;

  // The expected names carry neither label nor frame, since these cases are about order and not
  // timing.
  struct Case {
    const char* name;
    bool rewarded;
    std::vector<const char*> actions;  // "wait N", "click", "close"
    std::vector<std::string> expected;
  };
  // With a video of 60 steps, "wait 70" passes its end and earns the reward. In "rewarded closed
  // at once" the same wait comes after the close, to show that no reward arrives late for a video
  // that was left early.
  const Case cases[] = {
      {"interstitial shown, tapped, closed", false, {"wait 5", "click", "wait 5", "close", "wait 2"},
       {"opening", "left", "closed"}},
      {"interstitial closed at once", false, {"close", "wait 2"}, {"opening", "closed"}},
      {"rewarded watched to the end", true, {"wait 70", "close", "wait 2"}, {"opening", "started", "rewarded:coins:10", "closed"}},
      {"rewarded closed at once", true, {"close", "wait 70"}, {"opening", "started", "closed"}},
      {"rewarded tapped then watched", true, {"wait 2", "click", "wait 70", "close", "wait 1"},
       {"opening", "started", "left", "rewarded:coins:10", "closed"}},
  };
  for (const Case& c : cases) {
    events.clear();
    std::shared_ptr<AdInterstitial> inter;
    std::shared_ptr<AdRewardedVideo> video;
    if (c.rewarded) {
      // The network hands out the same rewarded video on each pass, so handlers from the case
      // before are still subscribed. Without the clearing below each event would be noted twice or
      // more. Interstitials are created anew and need none of this.
      video = net.rewardedVideo();
      video->onAdOpening.clear();
      video->onAdClosed.clear();
      video->onAdLeavingApplication.clear();
      video->onAdStarted.clear();
      video->onAdRewarded.clear();
      video->onAdLoaded.clear();
      video->onAdFailedToLoad.clear();
      listen(*video, "v");
      video->loadAd(request(), "unit-v");
    } else {
      inter = net.createInterstitial("unit-i");
      listen(*inter, "v");
      inter->loadAd(request());
    }
    // A delay of 0 still means the next step: the answer comes from the frame hook, not from
    // within loadAd().
    steps(1);
    ASSERT_TRUE(c.rewarded ? video->isLoaded() : inter->isLoaded()) << c.name;
    // Drops the loaded event, so that the list holds just what showing the ad brings about.
    events.clear();
    if (c.rewarded) video->show();
    else inter->show();
    EXPECT_TRUE(events.empty()) << c.name << ": events wait for the frame hook";
    // The ad counts as shown as soon as show() returns, although its opening event is still
    // waiting. This is why a case may close it with no step in between.
    EXPECT_TRUE(net.hasShownAd());
    for (const char* a : c.actions) {
      const std::string s = a;
      // Matches "wait " at the start of the action and reads the number after those five
      // characters: "wait 70" runs 70 steps.
      if (s.rfind("wait ", 0) == 0) {
        steps(std::stoi(s.substr(5)));
      } else if (s == "click") {
        EXPECT_TRUE(net.clickShownAd());
      } else if (s == "close") {
        EXPECT_TRUE(net.closeShownAd());
      }
    }
    std::vector<std::string> got;
    // Strips the two characters of "v." and everything from the '@': in "v.left@12" the '@' is at
    // index 6, so 6 - 2 = 4 characters are kept, "left".
    for (const auto& e : events) got.push_back(e.substr(2, e.find('@') - 2));
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_FALSE(net.hasShownAd()) << c.name;
    // A load is good for one showing. Showing the ad again would take another loadAd().
    EXPECT_FALSE(c.rewarded ? video->isLoaded() : inter->isLoaded()) << c.name << ": shown once";
  }
}

TEST_F(AdNetworkTest, TheAdOnScreenCoversEverythingAndAnswersTaps) {
  // A collider large enough to lie under the middle of the screen. It must be out of reach while
  // the ad is up and be picked again once the ad has closed.
  GameObject& tool = engine.createObject("Tool");
  auto& box = engine.addComponent<BoxCollider>(tool);
  box.size = {20, 20, 1};
  net.settings(AdKind::Interstitial).delay = 0;
  auto inter = net.createInterstitial("unit-i");
  listen(*inter, "i");
  inter->loadAd(request());
  steps(1);
  inter->show();
  steps(1);
  // The raw pointer is good just while the ad is up, so whatever is needed from the overlay is
  // read before the close button is tapped.
  GameObject* overlay = net.overlay().get();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(overlay->findChild("AdLabel"), nullptr);
  EXPECT_EQ(overlay->findChild("AdLabel")->getComponent<TextMesh>()->text, "Advertisement");
  EXPECT_NE(overlay->findChild("AdDetail")->getComponent<TextMesh>()->text.find("Test ad"), std::string::npos);

  PointerInput& in = engine.input();
  const Vec2 middle{800, 450};
  EXPECT_EQ(in.pick(middle)->name(), "AdPanel") << "the game's tool behind it is not reached";
  // The tap point is worked out from where the button really stands, so the test does not depend
  // on the layout of the overlay.
  const Vec3 closeAt = Camera::main(engine)->worldToScreen(overlay->findChild("AdClose")->position());
  EXPECT_EQ(in.pick({closeAt.x, closeAt.y})->name(), "AdClose");

  events.clear();
  // The press is held over one step, as a finger would, and the steps after the release leave time
  // for the tap to be handled and its event to be delivered.
  in.pointerDown(middle);
  steps(1);
  in.pointerUp();
  steps(2);
  EXPECT_EQ(events.size(), 1u);
  // Compares the name without its frame; the exact step of the tap does not matter here.
  EXPECT_EQ(events.at(0).substr(0, 6), "i.left");
  in.pointerDown({closeAt.x, closeAt.y});
  steps(1);
  in.pointerUp();
  steps(2);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].substr(0, 8), "i.closed");
  EXPECT_FALSE(net.overlay());
  // Same point as before: with the overlay gone the pick reaches the tool.
  EXPECT_EQ(in.pick(middle), &tool);
}

TEST_F(AdNetworkTest, EveryCallAndDeliveredEventIsAnAdTraceLine) {
  net.settings(AdKind::Interstitial).delay = 0;
  net.setiOSAppPauseOnBackground(true);
  net.initialize("app-id");
  auto inter = net.createInterstitial("unit-i");
  inter->loadAd(request());
  steps(1);
  // Called for the trace line it leaves; the answer is checked below through that line's "loaded"
  // field.
  inter->isLoaded();
  inter->show();
  steps(1);
  // Gives two lines: "user.close" for the person's act and, with the next step,
  // "interstitial.closed" for the event delivered to the game.
  net.closeShownAd();
  steps(1);
  EXPECT_EQ(adWhats(), (std::vector<std::string>{"setiOSAppPauseOnBackground", "initialize", "interstitial.create",
                                                  "interstitial.load", "interstitial.loaded", "interstitial.isLoaded",
                                                  "interstitial.show", "interstitial.opening", "user.close",
                                                  "interstitial.closed"}));
  // The indexes follow the list above: 1 is initialize, 3 is the load and 5 is isLoaded. A new
  // traced call before them shifts all three.
  const auto ad = trace.lines("ad");
  EXPECT_EQ(ad[1]["appId"], "app-id");
  EXPECT_EQ(ad[3]["testDevices"], json::array({"SIMULATOR"}));
  EXPECT_EQ(ad[3]["unit"], "unit-i");
  EXPECT_EQ(ad[5]["loaded"], true);
}

TEST_F(AdNetworkTest, DroppedAdsGetNoEventsButAShownOneStillCloses) {
  net.settings(AdKind::Interstitial).delay = 0.1;
  auto dropped = net.createInterstitial("unit-i");
  listen(*dropped, "dropped");
  dropped->loadAd(request());
  // Gives up the test's pointer while the load is pending. Its answer would be due at frame 6,
  // like that of the second ad, but must not be noted.
  dropped.reset();
  auto shown = net.createInterstitial("unit-i");
  listen(*shown, "shown");
  shown->loadAd(request());
  steps(10);
  EXPECT_EQ(events, std::vector<std::string>{"shown.loaded@6"});
  shown->show();
  shown.reset();  // the game replaces its interstitial right after showing it
  steps(1);
  net.closeShownAd();
  steps(1);
  // Ten steps have run when the ad is shown, so opening comes at frame 11 and closed at frame 12.
  // Both reach the handlers although the test's pointer was gone before either was delivered.
  EXPECT_EQ(events, (std::vector<std::string>{"shown.loaded@6", "shown.opening@11", "shown.closed@12"}));
}

TEST_F(AdNetworkTest, AHandlerThatThrowsIsLoggedAndTheNextStillRuns) {
  net.settings(AdKind::Interstitial).delay = 0;
  auto inter = net.createInterstitial("unit-i");
  // Subscribed first, so it throws before the second handler has had its turn. The note at frame 1
  // proves that the same delivery went on.
  inter->onAdLoaded += [] { throw MissingReference("the scene object is gone"); };
  inter->onAdLoaded += [this] { note("second"); };
  inter->loadAd(request());
  steps(1);
  EXPECT_EQ(events, std::vector<std::string>{"second@1"});
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("the scene object is gone"), std::string::npos);
}

TEST_F(AdNetworkTest, AnEventThatCallsTheNetworkIsAnsweredOnALaterStep) {
  // A banner that fails and asks again from its failure handler, as the game does, loops
  // one load per delay, never inside one step.
  net.settings(AdKind::Banner).fill = false;
  net.settings(AdKind::Banner).delay = 0;
  std::shared_ptr<AdBannerView> banner;
  int failures = 0;
  // Held in a std::function so that the lambda can call itself by name. The name hides the
  // fixture's request(), which is why the load below spells out AdNetworkTest::request().
  std::function<void()> request = [&] {
    banner = net.createBanner("unit-b", AdSize::Banner, AdPosition::Bottom);
    banner->onAdFailedToLoad += [&](const std::string&) {
      ++failures;
      // The banner is destroyed and replaced from inside its own failure handler, so the test lets
      // go of the old object while that object's event is still being delivered.
      banner->destroy();
      request();
    };
    banner->loadAd(AdNetworkTest::request());
  };
  request();
  steps(5);
  // One failure per step: the load asked for while step 1 is handled is answered in step 2, and so
  // on. Answering within the same step would never end, as each failure asks again.
  EXPECT_EQ(failures, 5);
}

TEST_F(AdNetworkTest, BannersShowAtTheirPositionParkOutsideTheScreenAndReportTaps) {
  net.settings(AdKind::Banner).delay = 0;
  auto banner = net.createBanner("unit-b", AdSize::SmartBanner, AdPosition::Top);
  listen(*banner, "b");
  banner->loadAd(request());
  steps(1);
  ASSERT_TRUE(banner->visibleOnScreen());
  // Pixel coordinates beyond the screen take the banner out of sight and out of reach of taps, but
  // it stays loaded, so a new position brings it back without another load.
  banner->setPosition(1600, 1600);
  EXPECT_FALSE(banner->visibleOnScreen()) << "parked: loaded, out of sight";
  EXPECT_TRUE(banner->isLoaded());
  EXPECT_FALSE(net.clickBanner());
  banner->setPosition(AdPosition::Bottom);
  EXPECT_TRUE(banner->visibleOnScreen());
  events.clear();
  // One tap on a banner yields three events, all delivered in the same step: opening, left and
  // closed.
  EXPECT_TRUE(net.clickBanner());
  steps(1);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].substr(0, 9), "b.opening");
  EXPECT_EQ(events[1].substr(0, 6), "b.left");
  EXPECT_EQ(events[2].substr(0, 8), "b.closed");
  banner->hide();
  EXPECT_FALSE(banner->visibleOnScreen());
  // Shown again first, so that the banner being out of sight below is the work of destroy() and
  // not of the earlier hide().
  banner->show();
  banner->destroy();
  EXPECT_FALSE(banner->visibleOnScreen());
  banner->loadAd(request());
  steps(2);
  EXPECT_EQ(events.size(), 3u) << "a destroyed banner loads no more";
}

TEST_F(AdNetworkTest, SettingsComeFromTheSimulationObject) {
  // A wrong type, a negative delay and an unknown kind are each logged and skipped, while the
  // valid values beside them still apply. The interstitial therefore keeps fill on and a delay of
  // 1 s.
  net.configure(json::parse(R"({
    "banner": {"fill": false, "delay": 2.5, "error": "Offline"},
    "interstitial": {"fill": "yes", "delay": -1},
    "rewarded": {"duration": 4, "rewardType": "stars", "rewardAmount": 3},
    "popup": {}
  })"));
  EXPECT_FALSE(net.settings(AdKind::Banner).fill);
  EXPECT_DOUBLE_EQ(net.settings(AdKind::Banner).delay, 2.5);
  EXPECT_EQ(net.settings(AdKind::Banner).error, "Offline");
  EXPECT_TRUE(net.settings(AdKind::Interstitial).fill) << "a wrong type keeps the default";
  EXPECT_DOUBLE_EQ(net.settings(AdKind::Interstitial).delay, 1.0);
  EXPECT_DOUBLE_EQ(net.video().duration, 4);
  EXPECT_EQ(net.video().rewardType, "stars");
  EXPECT_EQ(logs().size(), 3u) << "fill, delay and the unknown kind";
}

TEST_F(AdNetworkTest, ScriptCommandsSteerTheNetworkAndPlayThePerson) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
    const char* errorPart;
  };
  // The rows run in order on one network and their settings stay. "state" comes after "fill
  // interstitial off" because its trace line is checked for that value, and the ad shown at the
  // end loads with the 0.25 s set by "delay all".
  const Case cases[] = {
      {{"fill", "interstitial", "off"}, true, ""},
      {{"delay", "all", "0.25"}, true, ""},
      {{"error", "banner", "No", "fill", "today"}, true, ""},
      {{"duration", "2"}, true, ""},
      {{"state"}, true, ""},
      {{"close"}, false, "no full-screen ad"},
      {{"click"}, false, "no full-screen ad"},
      {{"click", "banner"}, false, "no banner"},
      {{"fill", "popup", "on"}, false, "not an ad kind"},
      {{"fill", "banner", "maybe"}, false, "on or off"},
      {{"delay", "banner", "-1"}, false, "not a number of seconds"},
      {{"delay", "banner", "soon"}, false, "not a number of seconds"},
      {{"dance"}, false, "unknown ads command"},
      {{}, false, "needs a sub-command"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(runAdsCommand(engine, net, c.words, error), c.ok) << error;
    // An empty errorPart is found in any text, so for the rows that succeed this check says
    // nothing.
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    // checkAdsCommand sees the words alone, not the network. "close" is well formed and passes it,
    // failing later for want of an ad, and those messages begin with "no ". "not an ad kind" lacks
    // the space after "no", so it counts as a fault in the words that must be reported here too.
    EXPECT_EQ(checkAdsCommand(c.words).empty(), c.ok || std::string(c.errorPart).rfind("no ", 0) == 0) << error;
  }
  EXPECT_FALSE(net.settings(AdKind::Interstitial).fill);
  EXPECT_TRUE(net.settings(AdKind::Rewarded).fill);
  EXPECT_DOUBLE_EQ(net.settings(AdKind::Rewarded).delay, 0.25);
  EXPECT_EQ(net.settings(AdKind::Banner).error, "No fill today");
  EXPECT_DOUBLE_EQ(net.video().duration, 2);
  const auto ad = trace.lines("ad");
  const auto state = std::find_if(ad.begin(), ad.end(), [](const json& j) { return j["what"] == "state"; });
  ASSERT_NE(state, ad.end());
  EXPECT_EQ((*state)["settings"]["interstitial"]["fill"], false);

  // The person closes and taps the ad on screen.
  net.settings(AdKind::Interstitial).fill = true;
  auto inter = net.createInterstitial("unit-i");
  listen(*inter, "i");
  inter->loadAd(request());
  // The delay is 0.25 s by now, 15 steps, so 20 steps are enough for the load.
  steps(20);
  inter->show();
  std::string error;
  EXPECT_TRUE(runAdsCommand(engine, net, {"click"}, error)) << error;
  EXPECT_TRUE(runAdsCommand(engine, net, {"close"}, error)) << error;
  // Show, click and close were all called without a step between them. This one step delivers
  // their three events in the order of the calls.
  steps(1);
  std::vector<std::string> got;
  for (const auto& e : events) got.push_back(e.substr(0, e.find('@')));
  EXPECT_EQ(got, (std::vector<std::string>{"i.loaded", "i.opening", "i.left", "i.closed"}));
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// A child-directed ad: taps in its first half second are ignored, its click waits for the
// grown-up check, and the back key closes the check first, then the ad.
TEST_F(AdNetworkTest, AChildDirectedAdHoldsBackEarlyTapsAndLeavesOnlyThroughTheCheck) {
  struct Case {
    const char* name;
    bool childDirected;
    int waitSteps;      // after the ad appeared
    bool leftAtOnce;    // leavingApplication without the check
    bool gateAsked;
  };
  // Half a second is 30 steps, so 31 is just past the time in which a child-directed ad ignores
  // taps, and 1 is well inside it.
  const Case cases[] = {
      {"plain ad, tap at once", false, 1, true, false},
      {"child ad, tap at once", true, 1, false, false},
      {"child ad, tap after 0.5 s", true, 31, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ad = net.createInterstitial("unit-" + std::string(c.name));
    listen(*ad, "i");
    ad->loadAd(AdRequest::Builder().tagForChildDirectedTreatment(c.childDirected).setMaxAdContentRating("G").build());
    // Passes the default load delay of 60 steps.
    steps(70);
    ad->show();
    steps(c.waitSteps);
    events.clear();
    // True says that an ad was there to click, not that the click had an effect: the early tap on
    // the child ad also gives true, yet brings no event and no check.
    EXPECT_TRUE(net.clickShownAd());
    steps(2);
    EXPECT_EQ(events.size() == 1 && events[0].starts_with("i.left"), c.leftAtOnce);
    EXPECT_EQ(ParentalGate::open(engine) != nullptr, c.gateAsked);
    if (c.gateAsked) {
      ParentalGate& gate = *ParentalGate::open(engine);
      // Types the answer one digit at a time, passing the key object that a real tap would: for
      // 42, GateKey4 and then GateKey2.
      for (char d : std::to_string(gate.answer())) gate.Digit(engine.find(std::string("GateKey") + d)->ref());
      gate.Confirm();
      steps(2);
      // Two steps have run since Confirm() and the event came in the first, hence the current
      // frame less one.
      EXPECT_EQ(events, (std::vector<std::string>{"i.left@" + std::to_string(engine.frame() - 1)}))
          << "the grown-up's answer lets the click through";
    }
    // The back key: a check over the ad goes first, then the ad itself.
    EXPECT_TRUE(net.clickShownAd());
    // The second click opens the check again just in the last case. In the middle one about three
    // steps have passed since the ad was shown, so the tap is still ignored and the back key goes
    // straight to the ad.
    const bool checkOpen = ParentalGate::open(engine) != nullptr;
    steps(1);
    EXPECT_TRUE(net.takeBackKey());
    steps(1);
    if (checkOpen) {
      EXPECT_EQ(ParentalGate::open(engine), nullptr);
      EXPECT_TRUE(net.hasShownAd());
      steps(1);
      EXPECT_TRUE(net.takeBackKey());
      steps(1);
    }
    EXPECT_FALSE(net.hasShownAd());
    steps(1);
    EXPECT_FALSE(net.takeBackKey()) << "with no ad on screen the key is the game's";
  }
}

TEST_F(AdNetworkTest, RequestMarksAreRecordedAndOnlyKnownRatingsKept) {
  auto ad = net.createInterstitial("unit-marks");
  ad->loadAd(AdRequest::Builder().tagForChildDirectedTreatment(true).setMaxAdContentRating("G").setNonPersonalized(true).build());
  // Read without running a step: the marks are recorded by loadAd() itself, before any answer.
  const auto units = net.units();
  ASSERT_EQ(units.size(), 1u);
  EXPECT_TRUE(units[0].childDirected);
  EXPECT_TRUE(units[0].nonPersonalized);
  EXPECT_EQ(units[0].maxAdContentRating, "G");
  EXPECT_NE(MediationTestSuite::describe(units[0]).find("[child-directed, rated G, not personalised]"), std::string::npos);
  // A rating that is not known is dropped and leaves the text empty, as if none had been set.
  EXPECT_EQ(AdRequest::Builder().setMaxAdContentRating("X18").build().maxAdContentRating(), "");
}

}  // namespace
}  // namespace sw
