// The navigation scenes on the real scene files: first-run defaults, the room choice and its
// flags, the splash pictures chosen by patient and room or surgery, the closing scene, and
// the persistent objects that must exist once however often their scene is loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "ads/AdDirector.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "session/DontDestoryObject.h"
#include "session/DontDestoryObjectPopUp.h"
#include "session/DontDestoryObjectWall.h"
#include "session/GameManager.h"
#include "session/RoomSelection.h"

namespace sw::testing {
namespace {

class NavigationTest : public GameFixture {
 protected:
  const std::string& sceneName() { return engine->scenes().currentName(); }
  std::string title() { return at("SceneBox/0").getComponent<TextMesh>()->text; }
  // Counts objects that carry the class, so two components of it on one object count once. The
  // callback returns true each time to keep the walk going to the last object.
  int countOf(const char* cls) {
    int n = 0;
    engine->forEachObject([&](GameObject& o) {
      if (o.getComponent(cls)) ++n;
      return true;
    });
    return n;
  }
};

TEST_F(NavigationTest, FirstRunStoresOnlyTheStartLevelAndTarget) {
  ASSERT_TRUE(store.all().empty());
  load("MainMenu");
  // The whole map is compared, so a start step that stored one key too many fails here too.
  const std::map<std::string, SettingsStore::Value> expected = {{"LevelAchieved", 1}, {"TargetLevel", 2}};
  EXPECT_EQ(store.all(), expected);
  // Every other key still reads as its default: no surgery unlocked, no name, no avatar.
  for (const char* key : {"GameComplete", "Saved_Avatar", "Mouth", "Foot", "Leg"}) EXPECT_EQ(store.getInt(key), 0) << key;
  EXPECT_EQ(store.getString("Saved_Name"), "");
  EXPECT_EQ(at("KiteMenu/6/RankFrame/LevelTop").getComponent<TextMesh>()->text, "32");
  EXPECT_EQ(at("KiteMenu/6/RankFrame/LevelValue").getComponent<TextMesh>()->text, "1");
  EXPECT_TRUE(activeChildren("KiteMenu/6/RankFrame/Contents/Badges").empty()) << "no badge is highlighted at level 1";
  EXPECT_EQ(activeChildren("KiteMenu/6/RankFrame/Contents/Covers").size(), 9u) << "every badge stays covered";
  EXPECT_FALSE(at("KiteMenu/7").activeSelf()) << "no level-up pop-up";
  EXPECT_EQ(at("KiteMenu/1").getComponent<SpriteRenderer>()->sprite, "0");
  EXPECT_TRUE(texts("error").empty());
}

TEST_F(NavigationTest, RoomSelectionStartClearsTheRoomFlags) {
  // Both flags go up before the load; on a fresh session they could be down already and the checks
  // would prove nothing.
  session().NurseRoom_Flag = true;
  session().DoctorRoom_Flag = true;
  load("RoomSelection");
  EXPECT_FALSE(session().NurseRoom_Flag);
  EXPECT_FALSE(session().DoctorRoom_Flag);
  EXPECT_EQ(events(), std::vector<std::string>{"RoomSelection"});
  EXPECT_EQ(title(), "SELECT ROOM");
  EXPECT_EQ(at("SceneBox").getComponent<AnimationPlayer>()->currentState(), "BannerAnim");
  EXPECT_TRUE(engine->findByPath("AdsLoading")->activeSelf());
  EXPECT_TRUE(texts("error").empty());
}

// One row of the room test: button is the name of the tapped object, patient goes into
// characterID, and carerShown is the child index under Carers that must be on. Room 1 raises the
// nurse flag and shows carer 0, room 2 the doctor flag and carer 1.
struct RoomCase {
  const char* button;
  int patient;
  bool nurse;
  int carerShown;
  const char* next;
};

TEST_F(NavigationTest, RoomChoiceLeadsToTheRightSplashAndNextScene) {
  const RoomCase cases[] = {
      {"1", 0, true, 0, "CheckUpScene"},
      {"1", 1, true, 0, "CheckUpScene"},
      {"2", 0, false, 1, "StageSelection"},
      {"2", 1, false, 1, "StageSelection"},
  };
  for (const RoomCase& c : cases) {
    SCOPED_TRACE(std::string("room ") + c.button + ", patient " + std::to_string(c.patient));
    // Set before the load, and both rooms are tried with both patients: the patient picture
    // follows this value, while the next scene follows the room alone.
    session().characterID = c.patient;
    load("RoomSelection");
    tap(c.button);
    ASSERT_EQ(sceneName(), "SplashAfterRoom");
    step();
    EXPECT_EQ(session().NurseRoom_Flag, c.nurse);
    EXPECT_EQ(session().DoctorRoom_Flag, !c.nurse);
    EXPECT_EQ(engine->find("RoomSelectionScript"), nullptr);
    // activeChildren() gives the indexes that are on, so a one-entry list demands that this child
    // is on and its siblings are off.
    EXPECT_EQ(activeChildren("Carers"), std::vector<int>{c.carerShown});
    EXPECT_EQ(activeChildren("Patients"), std::vector<int>{c.patient});
    tap("NextButton");
    EXPECT_EQ(sceneName(), c.next);
  }
}

TEST_F(NavigationTest, ReturningToRoomSelectionMakesOnlyTheNewChoiceCount) {
  load("RoomSelection");
  tap("1");
  ASSERT_EQ(sceneName(), "SplashAfterRoom");
  tap("BackButton");
  EXPECT_TRUE(at("BackPopUp").activeSelf());
  EXPECT_EQ(sceneName(), "SplashAfterRoom") << "the back button only opens the pop-up";
  tap("BackYes");
  ASSERT_EQ(sceneName(), "RoomSelection");
  // Coming back has cleared the first choice. If the nurse flag stayed up, pressing room 2 would
  // leave both flags raised and the splash could not tell the rooms apart.
  EXPECT_FALSE(session().NurseRoom_Flag);
  tap("2");
  ASSERT_EQ(sceneName(), "SplashAfterRoom");
  EXPECT_FALSE(session().NurseRoom_Flag);
  EXPECT_TRUE(session().DoctorRoom_Flag);
  step();
  EXPECT_EQ(activeChildren("Carers"), std::vector<int>{1});
  tap("NextButton");
  EXPECT_EQ(sceneName(), "StageSelection");
}

TEST_F(NavigationTest, RoomButtonWithoutANumberChangesNothing) {
  load("RoomSelection");
  auto* rooms = at("RoomSelectionScript").getComponent<RoomSelection>();
  // 7 is a number neither room button gives, so a write to C_NO by the failed press would show.
  rooms->C_NO = 7;
  GameObject& odd = engine->createObject("nurse");
  // The message counts as delivered even though the handler gives up; the failure shows as one
  // error line in the trace, with no load left pending.
  EXPECT_TRUE(engine->sendMessage(at("RoomSelectionScript"), "CharacterPressed", odd.ref()));
  EXPECT_EQ(rooms->C_NO, 7);
  EXPECT_FALSE(session().NurseRoom_Flag);
  EXPECT_FALSE(session().DoctorRoom_Flag);
  EXPECT_FALSE(engine->scenes().hasPendingLoad());
  const auto errors = texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"nurse\" is not a decimal integer"), std::string::npos) << errors[0];
}

TEST_F(NavigationTest, BackWaysOut) {
  struct Case {
    const char* scene;
    const char* backTo;
  };
  for (const Case c : {Case{"RoomSelection", "CharacterSelection"}, Case{"SplashAfterRoom", "RoomSelection"},
                       Case{"StageSplash", "RoomSelection"}}) {
    SCOPED_TRACE(c.scene);
    // StageSplash picks its picture with stageSelected, which counts from 1, so a valid surgery is
    // set before the load.
    session().stageSelected = 1;
    load(c.scene);
    tap("BackButton");
    ASSERT_TRUE(at("BackPopUp").activeSelf());
    tap("BackNo");
    EXPECT_FALSE(engine->findByPath("BackPopUp")->activeSelf());
    EXPECT_EQ(sceneName(), c.scene);
    tap("BackButton");
    tap("BackYes");
    EXPECT_EQ(sceneName(), c.backTo);
  }
}

TEST_F(NavigationTest, StageSplashShowsThePatientsPictureForTheSurgery) {
  const auto& build = engine->scenes().buildOrder();
  // The sums below use 8 as a literal, so a change in the build order stops the test here first.
  ASSERT_EQ(engine->scenes().indexOf("StageSplash"), 8);
  for (int patient = 0; patient < 2; ++patient) {
    // Surgeries count from 1, pictures from 0, and the surgery scenes follow StageSplash in the
    // build order. Patient 1 with surgery 4 shows child 3 of Patients/1, nothing under Patients/0,
    // and leads to scene 8 + 4 = 12.
    for (int stage = 1; stage <= 6; ++stage) {
      SCOPED_TRACE("patient " + std::to_string(patient) + ", surgery " + std::to_string(stage));
      session().characterID = patient;
      session().stageSelected = stage;
      load("StageSplash");
      EXPECT_EQ(events().back(), "StageSplash");
      for (int p = 0; p < 2; ++p)
        EXPECT_EQ(activeChildren("Patients/" + std::to_string(p)),
                  p == patient ? std::vector<int>{stage - 1} : std::vector<int>{});
      tap("NextButton");
      EXPECT_EQ(engine->scenes().currentIndex(), 8 + stage);
      EXPECT_EQ(sceneName(), build[static_cast<size_t>(8 + stage)]);
    }
  }
}

TEST_F(NavigationTest, LastCountsEveryNextPatientAndLeadsToRoomSelection) {
  session().characterID = 1;
  // The engine and its session live through the whole loop, so the count goes 1, 2, 3; at 3 the
  // main menu would show its rate pop-up.
  for (int press = 1; press <= 3; ++press) {
    load("Last");
    EXPECT_EQ(title(), "CONGRATULATIONS");
    EXPECT_TRUE(engine->findByPath("AdsLoading")->activeSelf());
    EXPECT_EQ(activeChildren("Patients"), std::vector<int>{1});
    step();  // the loading panel asks for its ad
    clearTrace();
    tap("NextPatientButton");
    EXPECT_EQ(session().showRatePopUpInteger, press);
    EXPECT_EQ(sceneName(), "RoomSelection");
    step();
    // The list runs over two scenes: the button's event, the room scene's own event, then the two
    // ad requests that its loading panel makes in the extra step above.
    EXPECT_EQ(events(), (std::vector<std::string>{"ReplayBtn_Clicked", "RoomSelection", "AdRequested_Scene_Interstitial",
                                                  "AdRequested"}));
  }
}

TEST_F(NavigationTest, LastMoreGamesOpensTheAccountsLink) {
  load("Last");
  step();  // the loading panel asks for its ad
  clearTrace();
  tap("MoreGamesButton");
  answerGate();
  EXPECT_EQ(openedLinks(), std::vector<std::string>{"https://store.example.org/search?q=pub:Zirka"});
  EXPECT_EQ(events(), std::vector<std::string>{"MoreFunBtnPressed"});
  // The link is seen twice, by the recording backend and as a url line in the trace; one line
  // shows that it was opened once.
  ASSERT_EQ(linesOf("url").size(), 1u);
}

TEST_F(NavigationTest, PersistentObjectsExistOnceHoweverOftenTheirSceneLoads) {
  load("MainMenu");
  // Ids tell objects apart where names cannot: a new copy under the same name would have another
  // id.
  auto ids = [&] {
    return std::vector<SlotId>{at("AdDirector").id(), at("Music").id(), at("KiteMenu").id(), at("PopUpWall").id()};
  };
  const std::vector<SlotId> first = ids();
  // The loop makes four loads after the first, and the log must hold four reports of a copy, so
  // the trace is not cleared in between. The two pref lines, also counted from the start, match
  // the two defaults a first run stores.
  for (const char* scene : {"RoomSelection", "MainMenu", "Last", "MainMenu"}) {
    SCOPED_TRACE(scene);
    load(scene);
    EXPECT_EQ(ids(), first) << "the objects of the first scene survive";
    EXPECT_EQ(countOf("AdDirector"), 1);
    EXPECT_EQ(countOf("DontDestoryObject"), 1);
    EXPECT_EQ(countOf("DontDestoryObjectPopUp"), 1);
    EXPECT_EQ(countOf("DontDestoryObjectWall"), 1);
  }
  EXPECT_EQ(DontDestoryObject::Instance(*engine), at("Music").getComponent<DontDestoryObject>());
  EXPECT_EQ(DontDestoryObjectPopUp::Instance(*engine), at("KiteMenu").getComponent<DontDestoryObjectPopUp>());
  int copies = 0;
  for (const auto& t : texts("log")) copies += t == "AdDirector: != instance";
  EXPECT_EQ(copies, 4);
  // The copies went before any start step: the surviving rank component started once.
  EXPECT_EQ(linesOf("pref").size(), 2u);
  EXPECT_TRUE(texts("error").empty());
}

TEST_F(NavigationTest, ASingletonWhoseObjectWasDestroyedIsReplaced) {
  GameObject& a = engine->createObject("WallA");
  auto& first = engine->addComponent<DontDestoryObjectWall>(a);
  EXPECT_EQ(DontDestoryObjectWall::Instance(*engine), &first);
  EXPECT_TRUE(a.survivesSceneLoad());
  engine->destroy(a);
  // The step lets the destruction finish; after it Instance() gives null, and the place is free
  // for the next object to take.
  step();
  EXPECT_EQ(DontDestoryObjectWall::Instance(*engine), nullptr);
  GameObject& b = engine->createObject("WallB");
  auto& second = engine->addComponent<DontDestoryObjectWall>(b);
  EXPECT_EQ(DontDestoryObjectWall::Instance(*engine), &second);
  EXPECT_TRUE(b.survivesSceneLoad());
  // The classes are separate: a music object is no wall.
  GameObject& c = engine->createObject("MusicC");
  // A wall is registered at this point, so a registry shared between the classes would treat this
  // object as a copy and destroy it.
  engine->addComponent<DontDestoryObject>(c);
  EXPECT_FALSE(c.destroyed());
}

// The menus and splashes have no controller of their own for the back key: it presses their
// back button (the pop-up opens) and then the pop-up's "no" (it closes), never leaving.
TEST_F(NavigationTest, TheBackKeyOpensAndClosesEachMenuScenesBackPopUp) {
  for (const char* scene : {"CharacterSelection", "RoomSelection", "SplashAfterRoom", "StageSelection", "StageSplash", "Last"}) {
    SCOPED_TRACE(scene);
    session().stageSelected = 1;
    load(scene);
    seconds(3.5);  // past the ad overlay of the scene's start
    expectBackKeyTogglesThePopUp(at("BackPopUp"), scene);
    clearTrace();
    pressBack();
    EXPECT_FALSE(at("BackPopUp").activeSelf());
    // gtest builds the message only if the check fails, and then the list has an entry for front()
    // to return.
    EXPECT_TRUE(texts("error").empty()) << texts("error").front();
  }
}

}  // namespace
}  // namespace sw::testing
