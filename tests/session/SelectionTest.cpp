// The patient and surgery selections on their real scenes: the patient toggle and its
// motion components, the congratulation pop-up, and the surgeries' locks unlocked by a
// rewarded video of the simulated ad network.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "effects/ScaleUpDown.h"
#include "effects/ScaleUpDownNew.h"
#include "effects/moveTo.h"
#include "effects/moveToNew.h"
#include "platform/ads/AdNetwork.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "session/CharacterSelection.h"
#include "session/GameManager.h"
#include "session/StageSelection.h"

namespace sw::testing {
namespace {

// The helpers take a path and look the object up on every call, because the tests load scenes
// again midway and an object found before a load need not be the one on screen after it.
class SelectionTest : public GameFixture {
 protected:
  std::string scene() const { return engine->scenes().currentName(); }
  template <class T>
  bool on(const char* path) {
    // The component is used without a null check, so the path must name an object that carries a
    // T, whether switched on or off.
    return at(path).getComponent<T>()->enabled();
  }
  int order(const char* path) { return at(path).getComponent<SpriteRenderer>()->sortingOrder; }
  /// The pop-up slides in through moveToNew and out through moveTo, never both at once.
  bool popUpIn() {
    // Asking is also a check: exactly one of the two movers has to be enabled, so a call expecting
    // false still fails when both are off.
    const bool in = on<moveToNew>("Congrats_popup");
    EXPECT_NE(in, on<moveTo>("Congrats_popup"));
    return in;
  }
};

TEST_F(SelectionTest, EachPressSwapsThePatientsStartingWithPatientOne) {
  load("CharacterSelection");
  EXPECT_EQ(events(), std::vector<std::string>{"CharacterSelection"});
  // The press lands on patient 0 and yet selects patient 1, so the selection does not simply
  // follow the object that was tapped.
  tap("Patients/0");
  EXPECT_EQ(session().characterID, 1) << "the first press selects patient 1";
  for (const char* p : {"Patients/0", "Patients/1"}) {
    SCOPED_TRACE(p);
    // Both patients switch components together: moveTo and ScaleUpDown run for one direction of
    // the swap, the two "New" ones for the way back.
    EXPECT_TRUE(on<moveTo>(p));
    EXPECT_TRUE(on<ScaleUpDown>(p));
    EXPECT_FALSE(on<moveToNew>(p));
    EXPECT_FALSE(on<ScaleUpDownNew>(p));
  }
  // The chosen patient gets the higher sorting order and so is drawn in front: 2 for patient 1
  // here, and the orders change places after the second press.
  EXPECT_EQ(order("Patients/0"), 1);
  EXPECT_EQ(order("Patients/1"), 2);
  // One second gives the movers time to act; only the left-to-right order is compared, so the
  // exact end positions may change freely.
  seconds(1);
  EXPECT_LT(at("Patients/1").position().x, at("Patients/0").position().x) << "the patients swapped places";

  tap("Patients/1");
  EXPECT_EQ(session().characterID, 0);
  for (const char* p : {"Patients/0", "Patients/1"}) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(on<moveTo>(p));
    EXPECT_FALSE(on<ScaleUpDown>(p));
    EXPECT_TRUE(on<moveToNew>(p));
    EXPECT_TRUE(on<ScaleUpDownNew>(p));
  }
  EXPECT_EQ(order("Patients/0"), 2);
  EXPECT_EQ(order("Patients/1"), 1);
  seconds(1);
  EXPECT_LT(at("Patients/0").position().x, at("Patients/1").position().x) << "and back";
  EXPECT_TRUE(texts("error").empty());
}

TEST_F(SelectionTest, EnteringAgainResetsOnlyTheToggleNotTheChosenPatient) {
  load("CharacterSelection");
  tap("Patients/0");
  load("CharacterSelection");
  // C_NO belongs to the scene's script and starts again at 0, while characterID lives in the
  // engine's session and keeps the 1 from the first visit.
  EXPECT_EQ(at("CharacterSelectionScript").getComponent<CharacterSelection>()->C_NO, 0);
  EXPECT_EQ(session().characterID, 1);
  // Had the toggle carried over, this press would have been the second one and selected patient 0,
  // as in the test above.
  tap("Patients/0");
  EXPECT_EQ(session().characterID, 1) << "the first press of a visit selects patient 1 again";
}

TEST_F(SelectionTest, CharacterPopUpShowsItsContentForTwoSeconds) {
  struct Case {
    const char* method;
    int shown;  // child of the pop-up that is visible
    bool shadowGone;
  };
  for (const Case c : {Case{"UnlockFemaleCharacter", 0, true}, Case{"showAdNotAvailable", 1, false}}) {
    SCOPED_TRACE(c.method);
    load("CharacterSelection");
    // The shadow is switched on first so that both outcomes mean something: one method has to hide
    // it, the other has to leave it showing.
    at("Patients/1/GirlShadow").setActive(true);
    ASSERT_TRUE(engine->sendMessage(at("CharacterSelectionScript"), c.method));
    EXPECT_TRUE(at("Congrats_popup").child(c.shown).activeSelf());
    // With two children, 1 - shown names the other one: 0 gives 1 and 1 gives 0.
    EXPECT_FALSE(at("Congrats_popup").child(1 - c.shown).activeSelf());
    EXPECT_EQ(at("Patients/1/GirlShadow").activeSelf(), !c.shadowGone);
    EXPECT_TRUE(popUpIn());
    // The two waits bracket the 2 s limit: still in at 1.9 s, out at 2.1 s.
    seconds(1.9);
    EXPECT_TRUE(popUpIn());
    seconds(0.2);
    EXPECT_FALSE(popUpIn()) << "slides out after 2 s";
  }
}

TEST_F(SelectionTest, CharacterNextAndBackFollowTheBuildOrder) {
  load("CharacterSelection");
  tap("NextButton");
  EXPECT_EQ(scene(), "RoomSelection");
  load("CharacterSelection");
  // Back needs two taps, as the scene is left only after the confirmation.
  tap("BackButton");
  tap("BackYes");
  EXPECT_EQ(scene(), "MainMenu");
}

// The surgery selection with the simulated network answering every load after 0.1 s.
class StageSelectionTest : public SelectionTest {
 protected:
  // The network is in place before any scene loads, so the requests a scene makes on starting
  // already meet the 0.1 s delay. The fixture owns it; the engine's services get only a plain
  // pointer.
  void SetUp() override {
    SelectionTest::SetUp();
    ASSERT_TRUE(config.loadText(R"({"packageId": "org.sunnyward.game",
      "ads": {"appId": "app-1", "bannerId": "unit-banner", "interstitialId": "unit-inter",
              "crossPromoId": "unit-cp", "rewardedId": "unit-video"}})",
                                "settings.json", {}))
        << config.error();
    net = std::make_unique<AdNetwork>(*engine);
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) net->settings(k).delay = 0.1;
    engine->services().ads = net.get();
    engine->services().internetReachable = false;  // no promotion downloads
  }
  // The network was built on the engine, so it goes before the base fixture is torn down.
  void TearDown() override {
    net.reset();
    SelectionTest::TearDown();
  }
  // Surgeries count from 1 and their objects from 0, so the lock of surgery 4 is "Stages/3/0".
  bool lockShown(int stage) { return at("Stages/" + std::to_string(stage - 1) + "/0").activeSelf(); }
  int rewardedLoads() const {
    int n = 0;
    // Each comparison adds 0 or 1; the default "" lets an ad line without a "what" count as no
    // match.
    for (const auto& j : linesOf("ad")) n += j.value("what", "") == "rewarded.load";
    return n;
  }
  std::unique_ptr<AdNetwork> net;
};

TEST_F(StageSelectionTest, StartsWithTheLockableSurgeriesLockedAndTheLoadingPanelOn) {
  load("StageSelection");
  for (int s = 1; s <= 6; ++s) {
    SCOPED_TRACE(s);
    if (s == 1 || s == 4 || s == 5) {
      EXPECT_TRUE(lockShown(s));
    }
    // The object's name carries the surgery number, "Stages/3" being named "4". The other tests
    // tap surgeries by that name.
    EXPECT_EQ(at("Stages/" + std::to_string(s - 1)).name(), std::to_string(s));
  }
  EXPECT_TRUE(at("AdsLoading").activeSelf());
  const std::vector<std::string> logged = events();
  EXPECT_NE(std::find(logged.begin(), logged.end(), "StageSelection"), logged.end());
}

TEST_F(StageSelectionTest, ALockedSurgeryWithAVideoReadyIsUnlockedAndStaysHere) {
  struct Case {
    int stage;
    const char* key;
  };
  // The store is kept between the cases, which works because each surgery has its own key: "Foot"
  // being stored leaves "Mouth" and "Leg" locked.
  for (const Case c : {Case{4, "Foot"}, Case{1, "Mouth"}, Case{5, "Leg"}}) {
    SCOPED_TRACE(c.key);
    load("StageSelection");
    // 0.3 s is longer than the 0.1 s the network takes to answer, so the video is ready before the
    // tap.
    seconds(0.3);
    ASSERT_TRUE(net->rewardedVideo()->isLoaded());
    clearTrace();
    tap(std::to_string(c.stage));
    EXPECT_EQ(scene(), "StageSelection");
    EXPECT_EQ(session().stageSelected, c.stage);
    EXPECT_TRUE(net->hasShownAd());
    EXPECT_EQ(store.getInt(c.key), 0) << "not before the video has started";
    // The wait ends at the first step that logs the key, so the 1.9 s and 0.2 s below are measured
    // from the unlock and not from the tap. At most 120 steps are allowed.
    for (int i = 0; i < 120 && !logged(c.key); ++i) step();
    ASSERT_TRUE(logged(c.key));
    EXPECT_TRUE(logged("StageNumber == " + std::to_string(c.stage)));
    EXPECT_EQ(store.getInt(c.key), 1);
    EXPECT_FALSE(lockShown(c.stage));
    EXPECT_TRUE(at("Congrats_popup").child(0).activeSelf());
    EXPECT_FALSE(at("Congrats_popup").child(1).activeSelf());
    EXPECT_TRUE(popUpIn());
    seconds(1.9);
    EXPECT_TRUE(popUpIn());
    seconds(0.2);
    EXPECT_FALSE(popUpIn());
    EXPECT_EQ(scene(), "StageSelection") << "the unlock does not start the surgery";
    // A video still open would make the next case's hasShownAd() true before its own tap had shown
    // anything.
    if (net->hasShownAd()) net->closeShownAd();
    step(2);
  }
}

TEST_F(StageSelectionTest, NoVideoReadyShowsTheNoVideoContentAndAsksAgain) {
  // Set before the scene loads, so that its own first request comes back without a video too.
  net->settings(AdKind::Rewarded).fill = false;
  load("StageSelection");
  seconds(0.3);
  // Counted once the scene's own requests have settled, so the difference of one belongs to the
  // tap.
  const int loadsBefore = rewardedLoads();
  tap("4");
  EXPECT_EQ(scene(), "StageSelection");
  EXPECT_TRUE(lockShown(4));
  EXPECT_EQ(store.getInt("Foot"), 0);
  EXPECT_FALSE(at("Congrats_popup").child(0).activeSelf());
  EXPECT_TRUE(at("Congrats_popup").child(1).activeSelf());
  EXPECT_TRUE(popUpIn());
  EXPECT_EQ(rewardedLoads(), loadsBefore + 1) << "the video is requested again";
  seconds(2.1);
  EXPECT_FALSE(popUpIn());
}

TEST_F(StageSelectionTest, AStoredUnlockHidesTheLockAndTheSurgeryStarts) {
  // Stored before the load, because the scene is expected to come up with the lock already hidden.
  store.setInt("Foot", 1);
  load("StageSelection");
  EXPECT_FALSE(lockShown(4));
  EXPECT_TRUE(lockShown(1));
  EXPECT_TRUE(lockShown(5));
  tap("4");
  EXPECT_EQ(engine->scenes().currentIndex(), StageSelection::kStageSplashIndex);
  EXPECT_EQ(session().stageSelected, 4);
  // This log line marks the surgeries that never had a lock; one opened by a stored unlock starts
  // without it.
  EXPECT_FALSE(logged("unlocked level"));
}

TEST_F(StageSelectionTest, NeverLockedSurgeriesStartDirectly) {
  for (int s : {2, 3, 6}) {
    SCOPED_TRACE(s);
    // Each tap leaves the scene, so every surgery needs a fresh load.
    load("StageSelection");
    clearTrace();
    tap(std::to_string(s));
    EXPECT_EQ(engine->scenes().currentIndex(), 8);
    EXPECT_EQ(session().stageSelected, s);
    EXPECT_TRUE(logged("unlocked level"));
    EXPECT_FALSE(net->hasShownAd());
  }
}

// "An injection will help!": a hand then shows the way, on the doctor's room and on the arm
// injection, until a surgery begins; without the advice there is no hand.
TEST_F(StageSelectionTest, AnAdvisedInjectionIsPointedAtUntilASurgeryBegins) {
  load("RoomSelection");
  EXPECT_FALSE(at("DoctorHint").activeSelf()) << "no advice, no hand";
  session().injectionAdvised = true;
  // Loaded again because the hand is checked on a scene that starts with the advice already given.
  load("RoomSelection");
  EXPECT_TRUE(at("DoctorHint").activeSelf());
  tap("Rooms/1");
  EXPECT_EQ(engine->scenes().currentName(), "SplashAfterRoom");
  // Choosing the room must not use up the advice: the flag is still set here and brings up the
  // second hand.
  load("StageSelection");
  EXPECT_TRUE(at("InjectionHint").activeSelf());
  tap("3");
  EXPECT_EQ(engine->scenes().currentIndex(), 8);
  EXPECT_FALSE(session().injectionAdvised) << "the surgery begun answers the advice";
  load("StageSelection");
  EXPECT_FALSE(at("InjectionHint").activeSelf());
}

TEST_F(StageSelectionTest, AButtonNotNamedByANumberChangesNothing) {
  load("StageSelection");
  // 3 differs from a fresh session's 0, so a stray write of 0 would show as well.
  session().stageSelected = 3;
  GameObject& odd = engine->createObject("Surgery");
  clearTrace();
  // The message passes the object straight to StartMission, so it needs no collider to be tapped.
  // Its name gives no surgery number, and the failure surfaces as a logged error while the test
  // runs on.
  engine->sendMessage(at("MainScript"), "StartMission", odd.ref());
  step();
  EXPECT_EQ(session().stageSelected, 3);
  EXPECT_EQ(at("MainScript").getComponent<StageSelection>()->StageNumber, 0);
  EXPECT_EQ(scene(), "StageSelection");
  EXPECT_FALSE(texts("error").empty());
}

TEST_F(StageSelectionTest, BackGoesToTheRoomSelection) {
  load("StageSelection");
  tap("BackButton");
  EXPECT_TRUE(at("BackPopUp").activeSelf());
  // "No" only closes the question, and the same button must be able to open it again.
  tap("BackNo");
  EXPECT_FALSE(at("BackPopUp").activeSelf());
  tap("BackButton");
  tap("BackYes");
  EXPECT_EQ(scene(), "RoomSelection");
}

}  // namespace
}  // namespace sw::testing
