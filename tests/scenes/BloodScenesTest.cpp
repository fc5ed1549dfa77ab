// The nurse room's blood test and blood report on their real scenes, played with the finger:
// where the dropper and the plate are put whatever the place of the hit, the motion callbacks
// that carry the test from step to step, the report that shows nothing for 10 s whatever is
// tapped, the recommendation pop-up and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "effects/ScaleUpDown.h"
#include "effects/ScaleUpDownNew.h"
#include "effects/moveToNew.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "scenes/BloodReportController.h"
#include "scenes/BloodTestScene.h"
#include "session/GameManager.h"
#include "tools/DragAndColide.h"

namespace sw::testing {
namespace {

Vec3 centre(GameObject& o) { return o.getComponent<BoxCollider>()->worldBounds().center; }

class BloodTestSceneTest : public GameFixture {
 protected:
  void open(int patient = 0) {
    session().characterID = patient;
    load("BloodTest");
    scene = engine->findObjectOfType<BloodTestScene>();
    ASSERT_NE(scene, nullptr);
  }

  /// Takes `tool` by the centre of its box, holds it, then brings `part` of it onto `to` in a
  /// single move (so the hit happens there and nowhere on the way) and lets go.
  void bring(GameObject& tool, GameObject& part, Vec3 to) {
    const Vec3 grab = centre(tool);
    finger->down(grab);
    finger->hold(2);  // the in-hand look is taken
    const Vec3 partFromGrab = part.position() - grab;
    finger->moveTo(to - partFromGrab);
    finger->hold(1);
    finger->up();
  }

  GameObject& bottle() { return *scene->bloodBottle; }
  GameObject& dropper() { return *scene->Dropper; }
  GameObject& plate() { return *scene->glassPlate; }
  GameObject& microscope() { return *scene->Microscope; }
  DragAndColide& dropperDrag() { return *dropper().getComponent<DragAndColide>(); }
  moveToNew& slideOf(GameObject& o) { return *o.getComponent<moveToNew>(); }
  GameObject& tip() { return at("DropperTip"); }
  std::string currentScene() { return engine->scenes().currentName(); }

  /// The local place set by the controller, and the world place it means under the parent.
  static void expectPlacedAt(GameObject& o, Vec3 local, const char* what) {
    expectNear(o.localPosition(), local, what);
    const Vec3 parentAt = o.parent().get() ? o.parent()->position() : Vec3{};
    expectNear(o.position(), local + parentAt, what);
  }

  BloodTestScene* scene = nullptr;
};

TEST_F(BloodTestSceneTest, StartShowsTheChosenPatientTheTitleAndTheLoadingPanel) {
  for (int patient : {0, 1}) {
    SCOPED_TRACE(patient);
    clearTrace();
    open(patient);
    EXPECT_EQ(activeChildren("Patients"), std::vector<int>{patient});
    EXPECT_EQ(at("SceneBox/0").getComponent<TextMesh>()->text, "TEST BLOOD");
    EXPECT_TRUE(at("AdsLoading").activeSelf());
    // The scene-start event, then the ad that the loading panel asks for as it starts.
    step();
    const std::vector<std::string> ev = events();
    const auto started = std::find(ev.begin(), ev.end(), "BloodTest");
    ASSERT_NE(started, ev.end());
    EXPECT_NE(std::find(started, ev.end(), "AdRequested_Scene_Interstitial"), ev.end());
    EXPECT_FALSE(scene->nextButton->activeSelf());
    EXPECT_FALSE(scene->Balloons->activeSelf());
  }
}

// The player only taps and drags; every other step is started by the motion that ends before
// it: the sparkle's slide, the blood rising in the dropper, the dropper's lift, the drop.
TEST_F(BloodTestSceneTest, MotionCallbacksCarryTheTestFromTheBottleToTheMicroscope) {
  open();
  GameObject& pointer = bottle().child(0);
  seconds(1.5);
  EXPECT_FALSE(pointer.activeSelf()) << "the sparkle is still on its way to the bottle";
  seconds(0.2);
  ASSERT_TRUE(pointer.activeSelf()) << "the sparkle's moveToNew shows the bottle's pointer";

  // With the cap on, the pointer takes no hit: the dropper goes back home.
  const Vec3 home = dropper().position();
  bring(dropper(), tip(), centre(pointer));
  EXPECT_FALSE(dropperDrag().isDragging);
  seconds(DragTool::kDriftSeconds);
  expectNear(dropper().position(), home, "back home");
  EXPECT_TRUE(pointer.activeSelf());

  tap("Cap");
  EXPECT_FALSE(at("BloodBottle/2").activeSelf()) << "the cap is off";
  bring(dropper(), tip(), centre(pointer));
  ASSERT_TRUE(dropperDrag().isDragging);
  EXPECT_FALSE(pointer.activeSelf());
  EXPECT_TRUE(bottle().child(1).getComponent<ScaleUpDown>()->enabled()) << "the level in the bottle goes down";
  EXPECT_TRUE(dropper().child(0).activeSelf()) << "the blood rises in the dropper";

  // The twinkle on the blood drawn ends its scale after 1.3 s: the bottle slides aside.
  seconds(1.2);
  EXPECT_FALSE(slideOf(bottle()).enabled());
  seconds(0.15);
  ASSERT_TRUE(slideOf(bottle()).MoveOutOfScreenRight);
  EXPECT_TRUE(slideOf(bottle()).enabled());
  EXPECT_TRUE(slideOf(dropper()).enabled()) << "and the dropper lifts";
  seconds(1.0);
  EXPECT_FLOAT_EQ(bottle().position().x, 5.0f);
  EXPECT_FALSE(plate().activeSelf()) << "the lift has not ended yet";
  seconds(0.2);
  ASSERT_TRUE(plate().activeSelf()) << "the end of the lift brings the plate";
  EXPECT_FALSE(dropperDrag().isDragging) << "re-armed";
  EXPECT_EQ(dropperDrag().collisionObject.get(), &plate().child(1));
  EXPECT_EQ(dropperDrag().targetFunction, "dropperCWGlassPlate");

  seconds(1.1);  // the plate slides in
  bring(dropper(), tip(), centre(plate().child(1)));
  ASSERT_TRUE(plate().child(0).activeSelf()) << "the drop is on the plate";
  EXPECT_FALSE(plate().child(1).activeSelf());
  ScaleUpDownNew& drawn = *dropper().child(0).getComponent<ScaleUpDownNew>();
  EXPECT_TRUE(drawn.enabled());
  EXPECT_EQ(drawn.xScale, 0.0f);
  EXPECT_EQ(drawn.yScale, 0.0f);

  // The drop grows for 0.8 s; its end sends the dropper away and brings the microscope.
  seconds(0.7);
  EXPECT_FALSE(microscope().activeSelf());
  EXPECT_FALSE(plate().getComponent<BoxCollider>()->enabled()) << "the plate is no tool yet";
  seconds(0.15);
  ASSERT_TRUE(microscope().activeSelf());
  EXPECT_TRUE(plate().getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(plate().getComponent<ScaleUpDownNew>()->enabled()) << "the plate pulses";
  // The scene gave the dropper's slide an end call; its way out must not make it again.
  EXPECT_FALSE(slideOf(dropper()).callFuncOnEnd);
  seconds(1.5);
  EXPECT_NEAR(dropper().child(0).localScale().y, 0.0f, 1e-4f) << "the blood drawn is gone";
  EXPECT_FLOAT_EQ(dropper().position().x, -10.0f) << "slid out to the left";
  EXPECT_TRUE(dropperDrag().isDragging) << "no second lift-end call re-armed the dropper";

  bring(plate(), plate(), centre(microscope().child(0)));
  EXPECT_FALSE(microscope().child(0).activeSelf());
  EXPECT_TRUE(scene->nextButton->activeSelf());
  EXPECT_TRUE(scene->Balloons->activeSelf());
  bool focused = false;
  for (const auto& l : linesOf("sound"))
    if (l["object"] == "Microscope" && l["clip"] == "microscope_focus") focused = true;
  EXPECT_TRUE(focused) << "the microscope's own sound plays at the hit";
  EXPECT_EQ(texts("error"), std::vector<std::string>{});
}

struct HitCase {
  const char* name;
  float dx, dy;  // where the tool's hitting part lands, from the zone's centre
};

TEST_F(BloodTestSceneTest, DropperAndPlateArePutAtTheirPlacesWhereverTheHitHappens) {
  const HitCase cases[] = {
      {"on the centre", 0, 0},
      {"at the left edge", -0.55f, 0.05f},
      {"at the right edge", 0.5f, -0.2f},
      {"from above", 0.1f, 0.5f},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    seconds(1.7);
    tap("Cap");
    bring(dropper(), tip(), centre(bottle().child(0)) + Vec3{c.dx, c.dy, 0});
    ASSERT_TRUE(dropperDrag().isDragging);
    expectPlacedAt(dropper(), BloodTestScene::kDropperInBottle, "in the bottle");

    seconds(3.9);  // blood drawn, bottle aside, dropper lifted, plate slid in
    ASSERT_TRUE(plate().activeSelf());
    bring(dropper(), tip(), centre(plate().child(1)) + Vec3{c.dx * 0.5f, c.dy * 0.5f, 0});
    ASSERT_TRUE(plate().child(0).activeSelf());
    expectPlacedAt(dropper(), BloodTestScene::kDropperOverPlate, "over the plate");

    seconds(2);  // the drop, the dropper out, the microscope in
    bring(plate(), plate(), centre(microscope().child(0)) + Vec3{c.dx, c.dy * 0.6f, 0});
    ASSERT_TRUE(scene->nextButton->activeSelf());
    expectPlacedAt(plate(), BloodTestScene::kPlateOnMicroscope, "on the microscope");
    EXPECT_EQ(texts("error"), std::vector<std::string>{});
  }
}

struct ExitCase {
  const char* name;
  bool back;
  const char* scene;
  int toolCounterAfter;
};

TEST_F(BloodTestSceneTest, BackGoesToTheCheckUpWithToolProgressResetNextKeepsIt) {
  const ExitCase cases[] = {
      {"back through the pop-up", true, "CheckUpScene", 0},
      {"next to the report", false, "BloodReport", 3},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    session().ToolCounter = 3;
    open();
    if (c.back) {
      tap("BackButton");
      ASSERT_TRUE(scene->BackPopUp->activeSelf());
      tap("BackNo");
      EXPECT_FALSE(scene->BackPopUp->activeSelf());
      EXPECT_EQ(currentScene(), "BloodTest") << "no only closes the pop-up";
      tap("BackButton");
      tap("BackYes");
    } else {
      engine->sendMessage(at("BloodTestScript"), "GlassPlateCWMicroscope");
      tap("NextButton");
    }
    EXPECT_EQ(currentScene(), c.scene);
    EXPECT_EQ(session().ToolCounter, c.toolCounterAfter);
  }
}

TEST_F(BloodTestSceneTest, BackKeyOpensAndClosesTheBackPopUp) {
  open();
  ASSERT_FALSE(scene->BackPopUp->activeSelf());
  expectBackKeyTogglesThePopUp(*scene->BackPopUp, "BloodTest");
}

// --- the report ------------------------------------------------------------------------------

class BloodReportTest : public GameFixture {
 protected:
  void open() {
    load("BloodReport");
    report = engine->findObjectOfType<BloodReportController>();
    ASSERT_NE(report, nullptr);
  }
  bool adRequested() const {
    for (const std::string& e : events())
      if (e == "AdRequested") return true;
    return false;
  }
  std::string currentScene() { return engine->scenes().currentName(); }

  BloodReportController* report = nullptr;
};

TEST_F(BloodReportTest, ShowsNoDoneButtonOrLoadingPanelForTenSecondsWhateverIsTapped) {
  open();
  GameObject& done = *report->doneButton;
  GameObject& loading = *report->adsLoading;
  const double startedAt = engine->time();
  // Everywhere a child might tap in the room: the card, the nurse, where the done button and
  // the pop-up's tick will be, the sides under the menu bar; the back button and the pop-up's no; the back key twice.
  const std::vector<Vec3> spots = {{1.2f, 0.1f, 0}, {-5.4f, -1, 0}, {2.58f, -3.55f, 0}, {6.9f, -3.55f, 0},
                                   {0, -1.3f, 0},   {7.5f, 2.6f, 0}, {-7.5f, 2.6f, 0},      {0, 0, 0}};
  int round = 0;
  while (engine->time() - startedAt < 9.8) {
    SCOPED_TRACE("at " + std::to_string(engine->time() - startedAt) + " s");
    switch (round % 12) {
      case 8: tap("BackButton"); break;
      case 9: tap("BackNo"); break;
      case 10: pressBack(); break;
      case 11: pressBack(); break;
      default: finger->tap(spots[static_cast<size_t>(round % 12) % spots.size()]); break;
    }
    ++round;
    seconds(0.25);
    ASSERT_FALSE(done.activeSelf());
    ASSERT_FALSE(loading.activeSelf());
    ASSERT_FALSE(report->recommendInjectionPopUp->activeSelf());
    ASSERT_FALSE(adRequested()) << "no ad is asked for before the done button";
  }
  EXPECT_EQ(currentScene(), "BloodReport");
  while (engine->time() - startedAt < 9.98) step();
  EXPECT_FALSE(done.activeSelf());
  seconds(0.05);
  EXPECT_TRUE(done.activeSelf()) << "10 s after the start";
  EXPECT_TRUE(loading.activeSelf());
  step();
  EXPECT_TRUE(adRequested()) << "the loading panel asks for its ad";
}

TEST_F(BloodReportTest, DoneOpensTheRecommendationAndItsTickLeadsToRoomSelection) {
  open();
  EXPECT_FALSE(report->recommendInjectionPopUp->activeSelf());
  seconds(10.6);
  EXPECT_FLOAT_EQ(report->doneButton->position().x, 2.58f) << "the done button has slid in";
  tap("DoneButton");
  ASSERT_TRUE(report->recommendInjectionPopUp->activeSelf());
  EXPECT_EQ(currentScene(), "BloodReport") << "done only opens the pop-up";
  tap("OkButton");
  EXPECT_EQ(currentScene(), "RoomSelection");
  EXPECT_TRUE(engine->findByPath("DoctorHint") != nullptr && engine->findByPath("DoctorHint")->activeSelf())
      << "the advice shows the way to the doctor's room";
}

TEST_F(BloodReportTest, BackButtonOnlyOpensThePopUpWhoseTickLeadsToRoomSelection) {
  open();
  tap("BackButton");
  ASSERT_TRUE(report->backPopUp->activeSelf());
  seconds(1);
  EXPECT_EQ(currentScene(), "BloodReport");
  tap("BackNo");
  EXPECT_FALSE(report->backPopUp->activeSelf());
  tap("BackButton");
  tap("BackYes");
  EXPECT_EQ(currentScene(), "RoomSelection");
  EXPECT_FALSE(engine->findByPath("DoctorHint")->activeSelf()) << "leaving without the advice shows no way";
}

TEST_F(BloodReportTest, BackKeyOpensAndClosesTheBackPopUp) {
  open();
  ASSERT_FALSE(report->backPopUp->activeSelf());
  expectBackKeyTogglesThePopUp(*report->backPopUp, "BloodReport");
}

}  // namespace
}  // namespace sw::testing
