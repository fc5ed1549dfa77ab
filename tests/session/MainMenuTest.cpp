// The main menu on its real scene: the loading panel from the second visit, the rate pop-up
// counts, the back key and the exit pop-up, the music switch that outlives the scene, and
// every button's event and link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"

namespace sw::testing {
namespace {

// Beyond the links of kTestSettings this text has a social link and ad ids, so the menu's ad
// placement can run and its third link button has somewhere to go. The {package} mark is filled
// from packageId, so the opened rate link ends in id=org.sunnyward.game.
constexpr const char* kMenuSettings = R"({
  "packageId": "org.sunnyward.game",
  "links": {
    "rateUs": "https://store.example.org/details?id={package}",
    "moreGames": {"ZIRKA": "https://store.example.org/search?q=pub:Zirka"},
    "social": "https://social.example.org/sunnyward"
  },
  "ads": {"interstitialId": "unit-inter", "crossPromoId": "unit-cp", "families": false}
})";

class MainMenuTest : public GameFixture {
 protected:
  // The base set-up goes first, so that this text is the last one loaded and stands when the scene
  // starts. A failed load is fatal here, and gtest then skips the test body.
  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_TRUE(config.loadText(kMenuSettings, "settings.json", {})) << config.error();
  }
  // One press is good for one step: the menu sees the key go down in the step made here and not in
  // later ones.
  void back() {
    engine->input().pressBack();
    step();
  }
  bool active(const char* path) { return at(path).activeSelf(); }
  // From the second visit on, the ad loading overlay blocks taps for its 3 s.
  void waitOutLoading() { step(3 * 60 + 1); }
  std::string scene() const { return engine->scenes().currentName(); }
  // Counts over the trace gathered so far: each match adds 1, and a line without an object reads
  // as "". clearTrace() would set the count back, so a test that compares two counts must not
  // clear between them.
  int musicStarts() const {
    int n = 0;
    for (const auto& j : linesOf("sound")) n += j.value("object", "") == "Music";
    return n;
  }
};

TEST_F(MainMenuTest, LoadingPanelOnlyFromTheSecondVisit) {
  load("MainMenu");
  EXPECT_FALSE(active("AdsLoading")) << "the first menu of a run asks for no interstitial";
  EXPECT_TRUE(session().showAd);
  tap("PlayButton");
  ASSERT_EQ(scene(), "CharacterSelection");
  tap("BackButton");
  tap("BackYes");
  ASSERT_EQ(scene(), "MainMenu");
  EXPECT_TRUE(active("AdsLoading"));
  // Drops the events of the scenes walked through, so that the exact list below holds just what
  // the panel asks for in the next step.
  clearTrace();
  step();
  EXPECT_EQ(events(), (std::vector<std::string>{"AdRequested_Scene_Interstitial", "AdRequested"}))
      << "the panel asks for the placement's ad";
  EXPECT_TRUE(at("PromoCanvas/LandScape_Loading").activeSelf()) << "under the loading overlay";
  waitOutLoading();
  EXPECT_FALSE(at("PromoCanvas/LandScape_Loading").activeSelf());
  EXPECT_TRUE(texts("error").empty());
}

TEST_F(MainMenuTest, WithoutAdUnitsTheSecondVisitShowsNoOverlay) {
  // As the shipped settings are: links perhaps, but no ad unit and no maker's offers.
  ASSERT_TRUE(config.loadText(R"({"packageId": "org.sunnyward.game"})", "settings.json", {})) << config.error();
  load("MainMenu");
  tap("PlayButton");
  ASSERT_EQ(scene(), "CharacterSelection");
  tap("BackButton");
  tap("BackYes");
  ASSERT_EQ(scene(), "MainMenu");
  EXPECT_TRUE(active("AdsLoading")) << "the menu still switches its panel on";
  clearTrace();
  step();
  EXPECT_TRUE(events().empty()) << "no placement runs";
  EXPECT_FALSE(at("PromoCanvas/LandScape_Loading").activeSelf()) << "no \"Just a moment...\"";
  tap("MusicOnButton");
  EXPECT_TRUE(session().Mute) << "the menu takes taps at once, with no touch blocker";
}

TEST_F(MainMenuTest, RatePopUpAtOddCountsFromThree) {
  struct Case {
    int count;
    bool shown;
  };
  // The count is set before the load because the start step decides on the pop-up. 1 is odd but
  // below three, and 4 is past three but even, so both stay shut; 3 and 5 pass. The shown cases
  // come last, which leaves the pop-up open at count 5 for the closing taps below.
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{4, false}, Case{3, true}, Case{5, true}}) {
    SCOPED_TRACE(c.count);
    session().showRatePopUpInteger = c.count;
    load("MainMenu");
    EXPECT_EQ(active("RatePopup"), c.shown);
  }
  // Closing it records nothing: the next qualifying visit shows it again.
  waitOutLoading();
  tap("DontRate");
  EXPECT_FALSE(active("RatePopup"));
  EXPECT_EQ(events().back(), "RatePopUp_Closed");
  load("MainMenu");
  EXPECT_TRUE(active("RatePopup"));
}

TEST_F(MainMenuTest, StartHidesTheBannerAndTheMenuPopUpsAndPlayShowsTheBannerAgain) {
  load("MainMenu");
  EXPECT_EQ(events(), std::vector<std::string>{"MainMenu"});
  EXPECT_FALSE(active("SceneBox"));
  EXPECT_FALSE(active("KiteMenu/3"));
  EXPECT_FALSE(active("KiteMenu/6"));
  EXPECT_FALSE(active("ExitMenu"));
  EXPECT_TRUE(active("MusicOnButton"));
  EXPECT_FALSE(active("MusicOffButton"));
  tap("PlayButton");
  EXPECT_EQ(scene(), "CharacterSelection");
  EXPECT_EQ(engine->scenes().currentIndex(), 1);
  EXPECT_TRUE(texts("error").empty());
}

TEST_F(MainMenuTest, BackTwiceOpensThenClosesTheExitPopUp) {
  load("MainMenu");
  clearTrace();
  back();
  EXPECT_TRUE(active("ExitMenu"));
  engine->setTimeScale(0);  // as if something paused the game under the pop-up
  back();
  EXPECT_FALSE(active("ExitMenu"));
  EXPECT_EQ(engine->timeScale(), 1);
  EXPECT_EQ(events(), (std::vector<std::string>{"ExitPopUp_Show", "ExitPopUp_Hide"}));
  step(3);
  EXPECT_EQ(events().size(), 2u) << "only the frame the key went down counts";
}

TEST_F(MainMenuTest, BackWhileAMenuPopUpIsOpenKeepsItOpenAndTheExitPopUpShut) {
  for (const char* popUp : {"KiteMenu/3", "KiteMenu/6"}) {
    SCOPED_TRACE(popUp);
    load("MainMenu");
    at(popUp).setActive(true);
    step();  // the loading panel of a second visit asks for its ad
    clearTrace();
    back();
    EXPECT_FALSE(active("ExitMenu"));
    EXPECT_TRUE(at(popUp).activeSelf());
    // The hide event is logged although the exit pop-up was not open: with either menu pop-up up,
    // a back press goes the closing way.
    EXPECT_EQ(events(), std::vector<std::string>{"ExitPopUp_Hide"});
  }
}

TEST_F(MainMenuTest, MusicOffOutlivesATreatmentSceneAndTheMenuShowsIt) {
  load("MainMenu");
  // Taken after the first load, so a start made by that scene is not counted as new. Two more
  // loads while muted must leave the count equal, and switching the music on must raise it by
  // exactly one.
  const int startsBefore = musicStarts();
  tap("MusicOnButton");
  EXPECT_TRUE(session().Mute);
  EXPECT_FALSE(active("MusicOnButton"));
  EXPECT_TRUE(active("MusicOffButton"));
  load("MouthCare");  // a treatment scene
  load("MainMenu");
  EXPECT_EQ(musicStarts(), startsBefore) << "nothing started the music again";
  EXPECT_FALSE(active("MusicOnButton"));
  EXPECT_TRUE(active("MusicOffButton"));
  waitOutLoading();
  tap("MusicOffButton");
  EXPECT_FALSE(session().Mute);
  EXPECT_TRUE(active("MusicOnButton"));
  EXPECT_FALSE(active("MusicOffButton"));
  EXPECT_EQ(musicStarts(), startsBefore + 1);
  for (const auto& e : texts("error")) ADD_FAILURE() << e;
}

TEST_F(MainMenuTest, ButtonsLogTheirEventsAndOpenTheirLinks) {
  struct Case {
    const char* button;
    std::vector<std::string> events;
    std::vector<std::string> links;
  };
  const std::vector<Case> cases = {
      {"RateButton", {"RateUs_Clicked"}, {"https://store.example.org/details?id=org.sunnyward.game"}},
      {"MoreGamesButton", {"MoreFun_Clicked"}, {"https://store.example.org/search?q=pub:Zirka"}},
      {"SocialButton", {}, {"https://social.example.org/sunnyward"}},
  };
  load("MainMenu");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    clearTrace();
    // clearTrace() empties only the trace; the recorded links go on growing through the loop. The
    // size before the tap marks where this case's own links begin, so the second case compares
    // from index 1.
    const size_t before = openedLinks().size();
    tap(c.button);
    EXPECT_EQ(openedLinks().size(), before) << "nothing opens before a grown-up answers";
    answerGate();
    EXPECT_EQ(events(), c.events) << "the gate adds no event of its own";
    EXPECT_EQ(std::vector<std::string>(openedLinks().begin() + static_cast<long>(before), openedLinks().end()), c.links);
  }
}

TEST_F(MainMenuTest, RateFromThePopUpLeavesItOpen) {
  session().showRatePopUpInteger = 3;
  load("MainMenu");
  tap("RateNow");
  answerGate();
  EXPECT_TRUE(active("RatePopup"));
  EXPECT_EQ(openedLinks().size(), 1u);
}

TEST_F(MainMenuTest, ExitPopUpNoClosesItAndYesQuits) {
  load("MainMenu");
  back();
  clearTrace();
  tap("NoExit");
  EXPECT_FALSE(active("ExitMenu"));
  EXPECT_EQ(events(), std::vector<std::string>{"DontExitBtn_Clicked"});
  EXPECT_FALSE(engine->services().quitRequested);
  // The pop-up has to be opened again after No, and its show event cleared, before Yes can be
  // checked alone. Yes raises a flag in the services, so the test itself runs on.
  back();
  clearTrace();
  tap("YesExit");
  EXPECT_EQ(events(), std::vector<std::string>{"ExitBtn_Clicked"});
  EXPECT_TRUE(engine->services().quitRequested);
}

// The loop shortens the menu object from its end and relies on destroy() taking the child out of
// the count at once; otherwise it would not end. Children 0 to 2 stay, so 3 and 6, which the start
// step hides, are gone. The menu object survives the next load, so the start step meets the
// stripped one.
TEST_F(MainMenuTest, AMenuObjectWithoutItsPopUpsEndsTheStartStep) {
  load("MainMenu");
  // Strip the menu object down to three children before the menu starts again.
  GameObject& kite = at("KiteMenu");
  while (kite.childCount() > 3) engine->destroy(kite.child(kite.childCount() - 1));
  step();
  // In a muted session a complete start step swaps the music buttons, so the on button still
  // showing proves that the step stopped before it got there.
  session().Mute = true;
  load("MainMenu");
  EXPECT_FALSE(texts("error").empty());
  EXPECT_TRUE(active("MusicOnButton")) << "the steps after the failure did not run";
}

}  // namespace
}  // namespace sw::testing
