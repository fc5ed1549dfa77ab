// Locked surgeries earned by play: where no rewarded video can be shown, each finished
// treatment unlocks the first surgery still locked, and the surgery row opens its padlock
// with a sound; where a video is ready, the video stays the only way in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/GameFixture.h"
#include "ads/AdDirector.h"
#include "platform/ads/AdNetwork.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "session/StageSelection.h"

namespace sw::testing {
namespace {

class SurgeryEarnedByPlay : public GameFixture {
 protected:
  /// Settings with a rewarded unit (and the network serving it) or the shipped ones (none).
  void withAds(bool rewardedUnit, bool fill = true) {
    ASSERT_TRUE(config.loadText(rewardedUnit ? R"({"packageId": "org.sunnyward.game",
        "ads": {"appId": "app-1", "rewardedId": "unit-video"}})"
                                             : R"({"packageId": "org.sunnyward.game"})",
                                "settings.json", {}))
        << config.error();
    net = std::make_unique<AdNetwork>(*engine);
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) net->settings(k).delay = 0.1;
    net->settings(AdKind::Rewarded).fill = fill;
    engine->services().ads = net.get();
    engine->services().internetReachable = false;
  }
  void TearDown() override {
    net.reset();
    GameFixture::TearDown();
  }
  /// Plays the end of a treatment: the get-well shots' controller goes on to "Last".
  void finishATreatment() {
    load("GetWellShots");
    seconds(0.5);
    ASSERT_TRUE(engine->sendMessage(at("MouthInjectionScript"), "GoToNextLevel"));
    step(2);
    ASSERT_EQ(engine->scenes().currentName(), "Last");
  }
  GameObject& lock(int stage) { return at("Stages/" + std::to_string(stage - 1) + "/0"); }
  int sounds(const std::string& clip) const {
    int n = 0;
    for (const auto& j : linesOf("sound")) n += j.value("clip", "") == clip;
    return n;
  }
  std::unique_ptr<AdNetwork> net;
};

TEST_F(SurgeryEarnedByPlay, WithoutARewardedUnitEachTreatmentOpensTheNextLockedSurgery) {
  withAds(false);
  struct Step {
    int earned;
    const char* key;
  };
  for (const Step s : {Step{1, "Mouth"}, Step{4, "Foot"}, Step{5, "Leg"}}) {
    SCOPED_TRACE(s.key);
    finishATreatment();
    EXPECT_EQ(store.getInt(s.key), 1);
    load("StageSelection");
    clearTrace();
    EXPECT_TRUE(lock(s.earned).activeSelf()) << "shut at first, so the child sees it open";
    seconds(StageSelection::kLockShutSeconds + 0.05);
    EXPECT_EQ(lock(s.earned).getComponent<SpriteRenderer>()->sprite, "lock_open");
    EXPECT_EQ(sounds("twinkle"), 1);
    seconds(StageSelection::kLockOpenSeconds);
    EXPECT_FALSE(lock(s.earned).activeSelf());
    // The next time the row shows, the surgery is simply open, and it starts.
    load("StageSelection");
    EXPECT_FALSE(lock(s.earned).activeSelf());
    tap(std::to_string(s.earned));
    EXPECT_EQ(engine->scenes().currentIndex(), StageSelection::kStageSplashIndex);
  }
  // Every surgery is open: another treatment earns nothing and opens no padlock.
  finishATreatment();
  load("StageSelection");
  clearTrace();
  seconds(2);
  EXPECT_EQ(sounds("twinkle"), 0);
  for (int s = 1; s <= 6; ++s) {
    SCOPED_TRACE(s);
    tap(std::to_string(s));
    EXPECT_EQ(engine->scenes().currentIndex(), StageSelection::kStageSplashIndex);
    load("StageSelection");
  }
}

TEST_F(SurgeryEarnedByPlay, WithAVideoReadyATreatmentEarnsNothingAndTheVideoStillUnlocks) {
  withAds(true);
  load("StageSelection");
  seconds(0.5);
  ASSERT_TRUE(StageSelection::rewardedReady(*engine));
  finishATreatment();
  EXPECT_EQ(store.getInt("Mouth"), 0);
  load("StageSelection");
  seconds(2);
  EXPECT_TRUE(lock(1).activeSelf());
  tap("1");
  seconds(0.5);
  EXPECT_EQ(store.getInt("Mouth"), 1) << "the video unlocks it, as before";
}

TEST_F(SurgeryEarnedByPlay, WithAUnitButNoVideoTheRefusalIsAPictureAndPlayEarnsIt) {
  withAds(true, false);
  load("StageSelection");
  seconds(0.5);
  tap("4");
  GameObject& refusal = at("Congrats_popup").child(1);
  ASSERT_TRUE(refusal.activeSelf());
  for (int k = 0; k < refusal.childCount(); ++k) {
    SCOPED_TRACE(refusal.child(k).name());
    EXPECT_NE(refusal.child(k).getComponent<SpriteRenderer>(), nullptr) << "pictures, not words";
  }
  finishATreatment();
  EXPECT_EQ(store.getInt("Mouth"), 1) << "the first one still locked";
  EXPECT_EQ(store.getInt("Foot"), 0);
}

TEST_F(SurgeryEarnedByPlay, WithAdsOffALockedSurgeryAnswersWithThePictureAndPlayEarnsIt) {
  withAds(true);
  load("StageSelection");
  seconds(0.5);
  AdDirector* ads = AdDirector::Instance(*engine);
  ASSERT_NE(ads, nullptr);
  ads->isHideAds = true;
  EXPECT_FALSE(StageSelection::rewardedReady(*engine)) << "a loaded video is not shown with ads off";
  tap("5");
  EXPECT_TRUE(at("Congrats_popup").child(1).activeSelf()) << "the tap is answered";
  EXPECT_EQ(store.getInt("Leg"), 0);
  finishATreatment();
  EXPECT_EQ(store.getInt("Mouth"), 1);
}

}  // namespace
}  // namespace sw::testing
