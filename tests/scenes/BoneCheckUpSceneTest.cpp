// The nurse room's check-up on the real "CheckUpScene" scene: the patient and the girl's
// blood-pressure machine at the start, each device's timed routine against the clock, the
// group switch that keeps the oxygen clip on screen, a routine that meets a missing part,
// the gel and injection steps played with the finger through the animation relay, and the
// ways out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "effects/BlinkEffect.h"
#include "effects/FadeInOut.h"
#include "effects/FadeInOutNew.h"
#include "effects/ScaleUpDown.h"
#include "effects/moveTo.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "scenes/BoneCheckUpScene.h"
#include "session/GameManager.h"

namespace sw::testing {
namespace {

// Runs the check-up controller in the loaded scene, steering it with messages, finger gestures and
// the engine's clock. A test usually calls open(), jumps to a tool group with handOut(), starts a
// routine, and then steps time to just before and just after each expected change. handOut() keeps
// the group on screen and the session's ToolCounter in agreement, because the controller continues
// from that number. open() replaces the scene, so pointers taken from it earlier must not be kept
// across a second call.
class BoneCheckUpSceneTest : public GameFixture {
 protected:
  // characterID has to be set before the load, since the scene's start chooses the patient, the
  // mouths and the machine by it. ToolCounter is left alone here; handOut() sets it.
  void open(int patient = 0) {
    session().characterID = patient;
    load("CheckUpScene");
    scene = engine->findObjectOfType<BoneCheckUpScene>();
    ASSERT_NE(scene, nullptr);
  }

  void call(const char* method) { engine->sendMessage(at("CheckUpScript"), method); }
  GameObject& group(int i) { return *scene->gpTools[static_cast<size_t>(i)]; }
  /// Puts group `k` on screen as the show-next-tool step would have (group 5 stays with 6).
  void handOut(int k) {
    // k has to lie within gpTools, as nothing checks it. The groups are hidden first, so the
    // result does not depend on which one was showing.
    for (size_t i = 0; i < scene->gpTools.size(); ++i) scene->gpTools[i]->setActive(false);
    // For k = 6 this shows group 5 as well, matching the controller, which keeps the oxygen clip
    // on the finger beside the last group.
    if (k == BoneCheckUpScene::kGroupKeptAt) group(k - 1).setActive(true);
    group(k).setActive(true);
    // The next show-next-tool step hides group k and shows k + 1, counting from this value.
    session().ToolCounter = k;
  }
  // Both mouths are compared, so a face showing two mouths or none counts as neither sad nor
  // smiling.
  bool sad() { return scene->sad_Lips->activeSelf() && !scene->smile_Lips->activeSelf(); }
  bool smiling() { return !scene->sad_Lips->activeSelf() && scene->smile_Lips->activeSelf(); }
  std::string currentScene() { return engine->scenes().currentName(); }

  static Vec3 centre(GameObject& o) { return o.getComponent<BoxCollider>()->worldBounds().center; }
  /// The finger from `part`'s box centre until that part's centre is on `zone`'s, in 20 moves.
  void drag(GameObject& part, GameObject& zone) {
    // Both ends are read before the finger goes down. A zone that has to be watched appearing on
    // pick-up therefore needs a gesture written out by hand, as in the gel test.
    const Vec3 a = centre(part), b = centre(zone);
    finger->down(a);
    for (int i = 1; i <= 20; ++i) finger->moveTo(a + (b - a) * (static_cast<float>(i) / 20));
    finger->up();
  }

  BoneCheckUpScene* scene = nullptr;
};

// --- the start -----------------------------------------------------------------------------

struct PatientCase {
  // Serves both as the session value and as the index of the patient's child object.
  int characterID;
  const char* machinePicture;
  Vec3 machineRestsAt;  // where its entry slide brings the blood-pressure machine
};

TEST_F(BoneCheckUpSceneTest, StartShowsThePatientWithHisMouthsAndTheGirlGetsHerOwnMachine) {
  const PatientCase cases[] = {
      {0, "checkup_bp", {2.7f, -0.6f, 0}},
      {1, "meter2", {BoneCheckUpScene::kGirlBpX, BoneCheckUpScene::kGirlBpY, 0}},
  };
  for (const PatientCase& c : cases) {
    SCOPED_TRACE("characterID " + std::to_string(c.characterID));
    // Cleared before the load, so the first event found afterwards belongs to this round's scene
    // and not to the previous patient's.
    clearTrace();
    open(c.characterID);
    GameObject& patients = *scene->character;
    EXPECT_EQ(activeChildIndices(patients), std::vector<int>{c.characterID});
    GameObject& who = patients.child(c.characterID);
    // The mouths are taken from the chosen patient: child 0 is the sad one and child 1 the smile.
    // A change in the order of those children would swap the faces.
    EXPECT_EQ(scene->sad_Lips.get(), &who.child(0));
    EXPECT_EQ(scene->smile_Lips.get(), &who.child(1));
    EXPECT_TRUE(at("AdsLoading").activeSelf());
    EXPECT_EQ(at("SceneBox/0").getComponent<TextMesh>()->text, "PERFORM CHECKUP");
    // Stops the test before front() is called on an empty list, which would be undefined.
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().front(), "CheckUpScene");

    // The machine comes in with its group.
    GameObject& machine = *scene->BpMachine;
    // The picture is checked while the machine's group has not been handed out yet, so it must
    // already have been chosen at the start.
    EXPECT_EQ(machine.getComponent<SpriteRenderer>()->sprite, c.machinePicture);
    handOut(1);
    seconds(1.2);
    expectNear(machine.position(), c.machineRestsAt, "machine at rest", 1e-3f);
    EXPECT_EQ(texts("error"), std::vector<std::string>{});
  }
}

// --- the devices against the clock ---------------------------------------------------------

struct Probe {
  double at;  // seconds after the device started
  const char* what;
  // Evaluated when its time comes, not when the table is built, so one condition can be listed
  // twice, expected false before a wait ends and true after it.
  std::function<bool()> holds;
  bool expected;
};

struct DeviceCase {
  const char* name;
  int group;                           // the group on screen when the device starts
  std::vector<const char*> entries;    // the entry points that start it, in order
  std::vector<Probe> probes;           // in time order
};

bool pulsing(GameObject& o) { return o.getComponent<ScaleUpDown>()->enabled(); }

TEST_F(BoneCheckUpSceneTest, EachDeviceKeepsItsWaits) {
  // The group number is copied into the returned function, which outlives this call. Visibility
  // and ToolCounter must agree, so a group shown without the count moving on does not pass.
  auto groupShown = [this](int g) {
    return [this, g] { return group(g).activeSelf() && GameManager::Instance(*engine).ToolCounter == g; };
  };
  auto nextShown = [this] {
    return scene->nextButton->activeSelf() && scene->Balloons->activeSelf();
  };
  auto reading = [this] { return pulsing(scene->TempGauge->child(0)); };
  // Both parts have to be moving, and in different ways: the gauge out to the right, the
  // thermometer by the plain way off screen.
  auto gaugeLeaving = [this] {
    const moveTo* g = scene->TempGauge->getComponent<moveTo>();
    const moveTo* m = scene->thermaMeter->getComponent<moveTo>();
    return g->enabled() && g->MoveOutOfScreenRight && m->enabled() && m->MoveOutOfScreen;
  };
  auto heartShown = [this] { return scene->StethoHeartMachine->child(0).activeSelf(); };
  auto monitorLeaving = [this] {
    return scene->StethoHeartMachine->getComponent<moveTo>()->MoveOutOfScreenRight &&
           scene->stethoHeartScan->getComponent<moveTo>()->MoveOutOfScreen;
  };
  auto pumping = [this] { return scene->BpMachine->child(0).getComponent<AnimationPlayer>()->enabled(); };
  auto bpLeaving = [this] {
    const moveTo* m = scene->BpMachine->getComponent<moveTo>();
    return m->enabled() && m->MoveOutOfScreen;
  };
  auto sadFace = [this] { return sad(); };

  // The table is built before the first open(), while scene is still null. That works because the
  // conditions capture the fixture and follow scene when they run. Probes sit 0.05 s either side
  // of a wait: for the thermometer, 1.15 and 1.25 enclose 1.2 s, 4.15 and 4.25 enclose 4.2 s, and
  // 5.15 and 5.25 enclose 5.2 s.
  const DeviceCase cases[] = {
      {"thermometer", 0, {"ThermaBtnPressed", "ThermaCollidedWithPointer"},
       {{0, "sad while measuring", sadFace, true},
        {1.15, "reading not yet", reading, false},
        {1.25, "reading pulses", reading, true},
        {4.15, "gauge still there", gaugeLeaving, false},
        {4.25, "gauge and thermometer leave", gaugeLeaving, true},
        {5.15, "next group not yet", groupShown(1), false},
        {5.25, "next group", groupShown(1), true}}},
      {"stethoscope", 2, {"stethoHeartBtnPressed", "StethoHeartCollidedWithPointer"},
       {{0.95, "no heartbeat yet", heartShown, false},
        {1.05, "heartbeat shown", heartShown, true},
        {5.95, "heartbeat still shown", heartShown, true},
        {6.05, "heartbeat gone", heartShown, false},
        {6.05, "monitor and stethoscope leave", monitorLeaving, true},
        {6.95, "next group not yet", groupShown(3), false},
        {7.05, "next group", groupShown(3), true}}},
      {"blood pressure", 1, {"BpBtnPressed"},
       {{0, "sad while measuring", sadFace, true},
        {1.95, "pump still running", pumping, true},
        {2.05, "pump stopped", pumping, false},
        {3.95, "machine still there", bpLeaving, false},
        {4.05, "machine slides out", bpLeaving, true},
        {4.95, "next group not yet", groupShown(2), false},
        {5.05, "next group", groupShown(2), true}}},
      {"ECG", 6, {"ECGbtnPressed"},
       {{0, "sad while it runs", sadFace, true},
        {2.95, "no next button yet", nextShown, false},
        {3.05, "next button", nextShown, true}}},
      {"X-ray", 6, {"XrayMachineCWP", "XraybtnPressed"},
       {{2.95, "no next button yet", nextShown, false},
        {3.05, "next button and a smile", [this] { return smiling() && scene->nextButton->activeSelf(); },
         true}}},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each device keeps a routine or a moved part from one case out of the next.
    open();
    handOut(c.group);
    seconds(1.2);  // the group's slides
    clearTrace();
    const double t0 = engine->time();
    // The entry points are called with no frame between them, so the button press and the contact
    // share the start time t0.
    for (const char* entry : c.entries) call(entry);
    // Time only moves forward, so the probes have to be listed in ascending order; two with the
    // same time, such as those at 6.05, read the same frame. The small 1e-6 allowance keeps
    // rounding in the clock from adding an extra frame.
    for (const Probe& p : c.probes) {
      while (engine->time() < t0 + p.at - 1e-6) step();
      EXPECT_EQ(p.holds(), p.expected) << p.what << " at " << p.at << " s";
    }
    EXPECT_EQ(texts("error"), std::vector<std::string>{});
  }
}

// The oxygen clip: the patient stops blinking and rests, the clip's light blinks, and the
// next group comes 2.1 s after the clip is on.
TEST_F(BoneCheckUpSceneTest, OxygenClipStopsTheBlinkingAndHandsOutTheLastGroup) {
  open();
  handOut(5);
  seconds(1.2);
  // Child 2 of the patient carries the blinking; children 0 and 1 are the two mouths.
  GameObject& eyes = scene->character->child(0).child(2);
  call("OxyBtnPressed");
  EXPECT_TRUE(sad());
  EXPECT_TRUE(scene->oxyPointer->activeSelf());
  const double t0 = engine->time();
  call("OxyWireCollidedWithPointer");
  EXPECT_FALSE(scene->oxyPointer->activeSelf());
  EXPECT_TRUE(scene->oxyWire->getComponent<moveTo>()->enabled());
  while (engine->time() < t0 + 1.15) step();
  // Checked together with the next line: stopping the blink while the eye object is hidden would
  // leave it hidden, so the object must be active with its effect off.
  EXPECT_FALSE(eyes.getComponent<BlinkEffect>()->enabled());
  EXPECT_TRUE(eyes.activeSelf());
  EXPECT_TRUE(scene->oxyWire->child(0).getComponent<FadeInOutNew>()->enabled());
  EXPECT_FALSE(scene->oxyWire->getComponent<moveTo>()->enabled());
  // At 1.15 s the clip has settled but the hand-out is still about a second away; the next look,
  // at 2.15 s, falls just after the 2.1 s mark.
  EXPECT_FALSE(group(6).activeSelf());
  while (engine->time() < t0 + 2.15) step();
  EXPECT_TRUE(group(6).activeSelf());
  EXPECT_TRUE(group(5).activeSelf()) << "the clip stays on the finger";
  EXPECT_TRUE(smiling());
  // Long enough for a blink effect that was still running to show itself.
  seconds(8);  // well past several blink periods
  EXPECT_TRUE(eyes.activeSelf()) << "it rests and does not blink again";
}

// --- the group switch ----------------------------------------------------------------------

TEST_F(BoneCheckUpSceneTest, ShowNextToolHidesTheGroupBeforeExceptOnTheWayToSix) {
  for (int from = 0; from <= 5; ++from) {
    SCOPED_TRACE("from group " + std::to_string(from));
    open();
    handOut(from);
    // The sad face is set first, so the smile checked below must come from the step.
    scene->sadFace();
    clearTrace();
    call("callShowNextTool");
    EXPECT_TRUE(logged("show tool number = " + std::to_string(from)));
    EXPECT_EQ(session().ToolCounter, from + 1);
    // True for from = 5 alone, where the new group is 6; from groups 0 to 4 the old group has to
    // disappear.
    EXPECT_EQ(group(from).activeSelf(), from + 1 == BoneCheckUpScene::kGroupKeptAt);
    EXPECT_TRUE(group(from + 1).activeSelf());
    EXPECT_TRUE(smiling());
  }
  // Past the last group the step ends where the list does.
  open();
  // The list ends at element 6. The step raises ToolCounter to 7 before looking up the group, so
  // the count stays at 7 although the lookup fails.
  handOut(6);
  clearTrace();
  call("callShowNextTool");
  EXPECT_EQ(session().ToolCounter, 7);
  ASSERT_EQ(texts("error").size(), 1u);
  EXPECT_NE(texts("error")[0].find("gpTools has no element 7"), std::string::npos) << texts("error")[0];
}

// --- a missing part inside a routine -------------------------------------------------------

struct MissingCase {
  const char* name;
  int group;
  const char* entry;
  // Run after open() and the entry slides, because the part to destroy belongs to the newly loaded
  // scene.
  std::function<void()> breakScene;
  double endsAt;  // seconds after the start, when the routine meets the missing part
};

TEST_F(BoneCheckUpSceneTest, AMissingPartEndsOnlyTheRoutineThatNeedsIt) {
  const MissingCase cases[] = {
      {"gauge without its reading", 0, "ThermaCollidedWithPointer",
       [this] { engine->destroy(scene->TempGauge->child(0)); }, 1.2},
      {"monitor without its heartbeat", 2, "StethoHeartCollidedWithPointer",
       [this] { engine->destroy(scene->StethoHeartMachine->child(0)); }, 1},
      {"patient without the blinking part", 5, "OxyWireCollidedWithPointer",
       [this] { engine->destroy(scene->character->child(0).child(2)); }, 1.1},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    handOut(c.group);
    seconds(1.2);
    c.breakScene();
    // Lets a frame pass before the trace is cleared, so the single error expected later comes from
    // the routine and not from removing the part.
    step();
    clearTrace();
    // The ECG runs alongside and must finish whatever happens to the other routine.
    call(c.entry);
    call("ECGbtnPressed");
    // Just past the moment the routine reaches the missing part, for example 1.25 s for the gauge.
    // One error must be there by now, and the count must still be one after another 8 s.
    seconds(c.endsAt + 0.05);
    ASSERT_EQ(texts("error").size(), 1u);
    seconds(8);
    // The ECG ends with the next button and hands out no group, so a changed counter could only
    // come from the routine that should have stopped.
    EXPECT_EQ(session().ToolCounter, c.group) << "no show-next-tool step after the failure";
    EXPECT_FALSE(logged("show tool number = " + std::to_string(c.group)));
    EXPECT_TRUE(scene->nextButton->activeSelf()) << "the other routine ran to its end";
    EXPECT_EQ(texts("error").size(), 1u);
  }
}

// --- gel and injection through the animation relay -----------------------------------------

TEST_F(BoneCheckUpSceneTest, GelAndInjectionPlayedWithTheFinger) {
  open();
  handOut(3);
  seconds(1.2);
  tap("Cap");
  EXPECT_TRUE(scene->picker->getComponent<BoxCollider>()->enabled());
  // The picker's tip is dragged twice, to the cotton and then to the bottle. The picture tells the
  // stages apart: picker2 after the cotton, picker3 once it is in the dip.
  drag(at("PickerTip"), at("Cotton"));
  EXPECT_FALSE(scene->cotton->activeSelf());
  EXPECT_EQ(scene->picker->getComponent<SpriteRenderer>()->sprite, "picker2");
  drag(at("PickerTip"), at("GelBottle"));
  seconds(1.3);  // into the dip
  EXPECT_EQ(scene->picker->getComponent<SpriteRenderer>()->sprite, "picker3");
  // About 2.7 s after touching the bottle the plain picker has been replaced by the one with gel,
  // whose tip the next gesture takes hold of.
  seconds(1.4);
  EXPECT_FALSE(scene->picker->activeSelf());
  ASSERT_TRUE(scene->pickerDrag->activeSelf());
  EXPECT_TRUE(scene->gelBottle->getComponent<moveTo>()->MoveOutOfScreen);

  // The gesture is written out because the pointer and the sad face must be seen right after the
  // pick-up, before the finger moves.
  finger->down(centre(at("CottonTip")));
  EXPECT_TRUE(scene->pointer->activeSelf()) << "the pick-up shows where to rub";
  EXPECT_TRUE(sad());
  const Vec3 a = centre(at("CottonTip")), b = centre(*scene->pointer);
  for (int i = 1; i <= 20; ++i) finger->moveTo(a + (b - a) * (static_cast<float>(i) / 20));
  finger->up();
  EXPECT_FALSE(scene->pointer->activeSelf());
  seconds(0.5);
  EXPECT_TRUE(scene->gel->activeSelf());
  seconds(3);
  // Asserted, not just expected: the injection below needs group 4, so going on without it would
  // bury the cause under later failures.
  ASSERT_EQ(session().ToolCounter, 4);
  ASSERT_TRUE(group(4).activeSelf());
  EXPECT_TRUE(smiling());
  // A fully faded-in gel is the baseline for the later check that alpha has fallen below 1.
  ASSERT_GE(scene->gel->getComponent<SpriteRenderer>()->alpha(), 1.0f) << "faded in while rubbing";

  seconds(1.2);
  call("injectionBtnPressed");
  EXPECT_TRUE(scene->injectionPointer->activeSelf());
  // Cleared so that the sound count further down covers the injection alone.
  clearTrace();
  call("InjectionCollidedWithPointer");
  EXPECT_FALSE(scene->injectionBtn->activeSelf());
  EXPECT_TRUE(scene->injectionPerform->activeSelf());
  seconds(0.6);
  const FadeInOut& fade = *scene->gel->getComponent<FadeInOut>();
  EXPECT_TRUE(fade.FadingOut);
  EXPECT_LT(scene->gel->getComponent<SpriteRenderer>()->alpha(), 1.0f) << "the gel goes with the shot";
  EXPECT_EQ(trace->count("sound"), 1u);
  // Together with the 0.6 s before, this is 2.8 s after the shot, by which time group 5 must have
  // replaced group 4.
  seconds(2.2);
  EXPECT_EQ(session().ToolCounter, 5);
  EXPECT_TRUE(group(5).activeSelf());
  EXPECT_FALSE(group(4).activeSelf());
  EXPECT_EQ(texts("error"), std::vector<std::string>{});
}

// --- ways out ------------------------------------------------------------------------------

struct ExitCase {
  const char* entry;
  const char* scene;
};

TEST_F(BoneCheckUpSceneTest, NextAndBackLeaveByBuildIndexAndPutTheToolsBack) {
  const ExitCase cases[] = {{"NextScene", "BloodTest"}, {"PreviousScene", "SplashAfterRoom"}};
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.entry);
    open();
    // Leaves ToolCounter at 4, so the expected 0 after leaving shows a real reset.
    handOut(4);
    call(c.entry);
    step();
    EXPECT_EQ(currentScene(), c.scene);
    EXPECT_EQ(session().ToolCounter, 0);
  }
}

TEST_F(BoneCheckUpSceneTest, TheNextButtonIsTappedThroughToTheBloodTest) {
  open();
  handOut(6);
  seconds(1.2);
  call("ECGbtnPressed");
  EXPECT_EQ(scene->ECG_On_Btn->getComponent<SpriteRenderer>()->sprite, "on");
  // The ECG routine needs 3 s before the button appears; the other 0.7 s let it slide to where it
  // can be tapped.
  seconds(3.7);  // the button slides in
  tap("NextButton");
  EXPECT_EQ(currentScene(), "BloodTest");
  EXPECT_EQ(session().ToolCounter, 0);
}

TEST_F(BoneCheckUpSceneTest, BackKeyOpensAndClosesTheBackPopUp) {
  open();
  // The shared check ends with the pop-up open, which is why its yes button can be tapped directly
  // afterwards.
  expectBackKeyTogglesThePopUp(*scene->BackPopUp, "CheckUpScene");
  tap("BackYes");
  EXPECT_EQ(currentScene(), "SplashAfterRoom");
}

}  // namespace
}  // namespace sw::testing
