// The foot cleaning as it ships: the chosen patient's foot, the back key and the back pop-up,
// and the hints that show a child which tool and which spot are due, played with a finger.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../support/GameFixture.h"
#include "platform/components/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"

namespace sw::testing {
namespace {

constexpr std::string_view kScene = "FootCleaningScene";

class FootCleaningSceneTest : public GameFixture {
 protected:
  bool shown(std::string_view path) { return at(path).activeInHierarchy(); }
  Vec3 centreOf(std::string_view path) {
    const auto* box = at(path).getComponent<BoxCollider>();
    if (!box) ADD_FAILURE() << path << " has no box collider";
    return box ? box->worldBounds().center : Vec3{};
  }
  std::string scene() const { return engine->scenes().currentName(); }
};

struct PatientCase {
  int characterID;
  const char* shownFoot;
  const char* hiddenFoot;
};

TEST_F(FootCleaningSceneTest, ShowsTheFootOfThePatientChosenInTheCharacterSelection) {
  for (const PatientCase& c : {PatientCase{0, "Patients/BoyFoot", "Patients/GirlFoot"},
                               PatientCase{1, "Patients/GirlFoot", "Patients/BoyFoot"}}) {
    SCOPED_TRACE("characterID " + std::to_string(c.characterID));
    session().characterID = c.characterID;
    load(kScene);
    EXPECT_TRUE(shown(c.shownFoot));
    EXPECT_FALSE(shown(c.hiddenFoot));
  }
}

TEST_F(FootCleaningSceneTest, BackKeyOpensAndClosesTheBackPopUpWithoutLeaving) {
  load(kScene);
  expectBackKeyTogglesThePopUp(at("BackPopUp"), kScene);
}

struct BackChoice {
  const char* button;  // in the back pop-up
  const char* endsIn;
};

TEST_F(FootCleaningSceneTest, BackButtonAsksFirstAndOnlyYesLeavesForTheSurgeries) {
  for (const BackChoice& c : {BackChoice{"BackPopUp/1/2", "FootCleaningScene"},
                              BackChoice{"BackPopUp/1/1", "StageSelection"}}) {
    SCOPED_TRACE(c.button);
    load(kScene);
    GameObject& popUp = at("BackPopUp");
    tap("BackButton");
    seconds(0.5);
    ASSERT_TRUE(popUp.activeInHierarchy()) << "the back button opens the pop-up first";
    tap(c.button);
    seconds(0.5);
    EXPECT_EQ(scene(), c.endsIn);
    if (scene() == kScene) {
      EXPECT_FALSE(at("BackPopUp").activeInHierarchy()) << "no closes the pop-up";
    }
  }
}

// The hand comes to the waiting bottle once it rests and goes with a touch; once
// the tweezers are in, an arrow marks the pebble that is due (one at a time) and, while a
// pebble is held, the tray.
TEST_F(FootCleaningSceneTest, HintsFollowTheToolAndTheSpotThatAreDue) {
  load(kScene);
  seconds(0.5);
  EXPECT_FALSE(shown("Hints/BottleHint")) << "the bottle is still coming to rest";
  seconds(1);
  ASSERT_TRUE(shown("Hints/BottleHint")) << "the first step's hand comes at once";

  const Vec3 bottle = centreOf("SprayBottle");
  finger->down(bottle);
  EXPECT_FALSE(shown("Hints/BottleHint")) << "a touch hides the hand";
  finger->moveTo(centreOf("Spots/SprayPoint"));
  finger->hold(110);
  finger->up();
  ASSERT_FALSE(shown("SprayBottle")) << "the spray has finished";
  seconds(1);
  ASSERT_TRUE(shown("PebblePicker"));

  const char* arrows[] = {"Hints/PebbleArrow0", "Hints/PebbleArrow1", "Hints/PebbleArrow2"};
  const char* pebbles[] = {"Pebbles/Pebble0", "Pebbles/Pebble1", "Pebbles/Pebble2"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(pebbles[i]);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(shown(arrows[j]), j == i) << arrows[j];
    EXPECT_FALSE(shown("PebbleTray/TrayArrow"));
    finger->down(centreOf("PebblePicker"));
    finger->moveTo(centreOf(pebbles[i]));
    EXPECT_FALSE(shown(arrows[i])) << "the pebble is in the tweezers";
    finger->hold(45);  // the tray slides in
    EXPECT_TRUE(shown("PebbleTray/TrayArrow")) << "a held pebble points the child to the tray";
    finger->moveTo(centreOf("PebbleTray"));
    EXPECT_FALSE(shown("PebbleTray/TrayArrow"));
    finger->up();
    step();
  }
  for (const char* arrow : arrows) EXPECT_FALSE(shown(arrow)) << arrow;
  EXPECT_TRUE(shown("NumbShot")) << "the numbing shot comes after the third pebble";
}

}  // namespace
}  // namespace sw::testing
