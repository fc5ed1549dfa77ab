// The older check-up on a small world of its own: the patient at the start, the sleeve step
// for either patient, each step's objects, the gel step and its relays, the needle that
// fades the gel, the blood bottle whose tray moves and next button come 3.5 s after its hit,
// the show-next-tool step, leaving one build index up or down, and the back key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "ads/AdDirector.h"
#include "effects/FadeOut.h"
#include "effects/ScaleUpDown.h"
#include "effects/moveTo.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "scenes/BCUAnimationMethodsOld.h"
#include "scenes/BoneCheckUpSceneOld.h"
#include "session/GameManager.h"
#include "tools/DragAndColide.h"

namespace sw::testing {
namespace {

// Drives the controller by method name in a small world, without finger or colliders, so a step
// can be tried without those before it. The object pointers below lead into the world built last
// and are stale once it is destroyed or its scene is left.
class BoneCheckUpSceneOldTest : public GameFixture {
 protected:
  // Every object the controller names, with the parts its steps switch, in a world of its own,
  // with the ad manager and the title banner the start step needs.
  void build(int patient = 0) {
    // The patient and the counter are set before the controller exists, because its start step
    // reads the chosen patient.
    session().characterID = patient;
    session().ToolCounter = 0;
    Engine& e = *engine;
    // Tests may build more than once. The old world goes with everything under it, and `groups` is
    // emptied because it is filled by appending; otherwise groups[0] would still lead to an object
    // of the old world.
    if (world) e.destroy(*world);
    groups.clear();
    world = &object(e, "World");
    GameObject* w = world;
    GameObject& cam = object(e, "Main Camera", {0, 0, -10}, w);
    e.addComponent<Camera>(cam);
    // Added only when no ad manager is found, so that a second build does not set up two.
    if (!AdDirector::Instance(e)) add<AdDirector>(e, object(e, "Ads", {}, w));
    GameObject& box = object(e, "SceneBox", {}, w);
    add<AnimationPlayer>(e, box, [](AnimationPlayer& a) {
      a.playOnEnable = false;
      a.clips.push_back(AnimationClip{"BannerAnim", 1, false, {}, {}});
    });
    // The start step writes the scene's title into this text under the banner.
    add<TextMesh>(e, object(e, "Title", {}, &box));

    patients = &object(e, "Patients", {}, w);
    object(e, "Sleeve", {}, patients);                  // child 0, shown in the scene
    // Hidden at first, so that seeing it active proves the start step chose patient 1. The order
    // of creation matters: the controller picks the patient by child index.
    object(e, "Girl", {}, patients, false);             // child 1
    // Only group 0 is out, matching a ToolCounter of 0. Three groups are enough for two steps in a
    // row, 0 to 1 to 2, and for trying what happens past the last one.
    for (int i = 0; i < 3; ++i) groups.push_back(&object(e, "Group" + std::to_string(i), {}, w, i == 0));
    pointer = &object(e, "SlevePointer", {}, w, false);
    band = &object(e, "Band", {}, w);
    bandOnArm = &object(e, "BandOnArm", {}, w, false);
    cap = &object(e, "Cap", {}, w);
    cotton = &object(e, "Cotton", {}, w);
    // Motions, colliders and animations that a step has to switch on begin switched off here and
    // below, so a test can tell that the step did it.
    add<ScaleUpDown>(e, *cotton, [](ScaleUpDown& s) { s.setEnabled(false); });
    gelBottle = &object(e, "GelBottle", {6, 0, 0}, w);
    add<BoxCollider>(e, *gelBottle, [](BoxCollider& b) { b.size = {1, 2, 1}; });
    add<moveTo>(e, *gelBottle, [](moveTo& m) { m.setEnabled(false); });
    picker = &object(e, "Picker", {4, -3, 0}, w);
    add<SpriteRenderer>(e, *picker, [](SpriteRenderer& s) { s.sprite = "picker"; });
    add<BoxCollider>(e, *picker, [](BoxCollider& b) { b.setEnabled(false); });
    // The picker's first target is the cotton. The cotton step then aims the same component at the
    // gel bottle, so one tool serves two hits in turn.
    add<DragAndColide>(e, *picker, [&](DragAndColide& d) {
      d.collisionObject = cotton->ref();
      d.targetFunction = "pickerCollidedWithCotton";
    });
    add<ScaleUpDown>(e, *picker, [](ScaleUpDown& s) { s.setEnabled(false); });
    add<AnimationPlayer>(e, *picker, [](AnimationPlayer& a) { a.setEnabled(false); });
    pickerDrag = &object(e, "PickerWithGel", {}, w, false);
    add<AnimationPlayer>(e, *pickerDrag, [](AnimationPlayer& a) { a.setEnabled(false); });
    gel = &object(e, "Gel", {}, w, false);
    add<SpriteRenderer>(e, *gel);
    // Set up to fade in, so the needle step and the StopRubSound relay both have a direction to
    // turn round.
    add<FadeOut>(e, *gel, [](FadeOut& f) {
      f.FadingIn = true;
      f.alphaRate = 0.02f;
      f.setEnabled(false);
    });
    needle = &object(e, "Needle", {}, w);
    needleOnArm = &object(e, "NeedleOnArm", {0, 0, 0}, w, false);
    // The target and the one second are fixed here and the move waits to be enabled. The bottle
    // step only has to switch it on, and the needle then ends at (3, -3).
    add<moveTo>(e, *needleOnArm, [](moveTo& m) {
      m.xPos = 3;
      m.yPos = -3;
      m.time = 1;
      m.MoveToFlag = true;
      m.setEnabled(false);
    });
    bottle = &object(e, "BloodBottle", {}, w);
    bottleOnArm = &object(e, "BloodBottleOnArm", {0, 1, 0}, w, false);
    // Same arrangement as the needle's move, with another end point, (4, -3), so the two cannot be
    // mistaken for each other.
    add<moveTo>(e, *bottleOnArm, [](moveTo& m) {
      m.xPos = 4;
      m.yPos = -3;
      m.time = 1;
      m.MoveToFlag = true;
      m.setEnabled(false);
    });
    bottlePointer = &object(e, "BottlePointer", {}, w, false);
    balloons = &object(e, "Balloons", {}, w, false);
    next = &object(e, "NextButton", {}, w, false);
    loading = &object(e, "Loading", {}, w, false);
    back = &object(e, "BackPopUp", {}, w, false);

    GameObject& holder = object(e, "CheckUpScript", {}, w);
    scene = &add<BoneCheckUpSceneOld>(e, holder, [&](BoneCheckUpSceneOld& s) {
      s.characters = patients->ref();
      for (GameObject* g : groups) s.gpTools.push_back(g->ref());
      s.slevePointer = pointer->ref();
      s.Band = band->ref();
      s.BandOnArm = bandOnArm->ref();
      s.picker = picker->ref();
      s.pickerDrag = pickerDrag->ref();
      s.cotton = cotton->ref();
      s.gelBottle = gelBottle->ref();
      s.cap = cap->ref();
      s.gel = gel->ref();
      s.Needle = needle->ref();
      s.NeedleOnArm = needleOnArm->ref();
      s.bloodBottle = bottle->ref();
      s.bloodBottleOnArm = bottleOnArm->ref();
      s.bloodBottlePointer = bottlePointer->ref();
      s.Balloons = balloons->ref();
      s.nextButton = next->ref();
      s.Loading = loading->ref();
      s.BackPopUp = back->ref();
    });
    // The relay sits on the picker and passes its calls on to the controller, so it can be added
    // only once `scene` is known.
    relay = &add<BCUAnimationMethodsOld>(e, *picker, [&](BCUAnimationMethodsOld& r) { r.CheckUpScene_Objects = Ref<BoneCheckUpSceneOld>(scene); });
    // One step lets the controller's start run, so tests begin with the patient and the loading
    // panel already shown.
    step();
  }
  // A failed assertion here leaves only this helper, and the test goes on. It checks that the
  // method was found; a step that breaks off on a missing object still passes and shows up in the
  // error trace instead.
  void call(const char* method) {
    ASSERT_TRUE(engine->callMethod(*scene, method)) << method;
  }
  void relayCall(const char* method) {
    ASSERT_TRUE(engine->callMethod(*relay, method)) << method;
  }
  int toolCounter() { return session().ToolCounter; }

  BoneCheckUpSceneOld* scene = nullptr;
  BCUAnimationMethodsOld* relay = nullptr;
  GameObject *patients = nullptr, *pointer = nullptr, *band = nullptr, *bandOnArm = nullptr, *cap = nullptr,
             *cotton = nullptr, *gelBottle = nullptr, *picker = nullptr, *pickerDrag = nullptr, *gel = nullptr,
             *needle = nullptr, *needleOnArm = nullptr, *bottle = nullptr, *bottleOnArm = nullptr,
             *bottlePointer = nullptr, *balloons = nullptr, *next = nullptr, *loading = nullptr, *back = nullptr;
  std::vector<GameObject*> groups;
  // Null means there is nothing for build() to destroy. A test that loads another scene has to set
  // it back to null itself.
  GameObject* world = nullptr;
};

TEST_F(BoneCheckUpSceneOldTest, StartShowsTheChosenPatientAndTheLoadingPanel) {
  for (int patient : {0, 1}) {
    SCOPED_TRACE(patient);
    build(patient);
    EXPECT_TRUE(patients->child(patient).activeSelf());
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_TRUE(patients->child(0).activeSelf()) << "child 0 stays until the sleeve step";
    EXPECT_EQ(at("Title").getComponent<TextMesh>()->text, "CHECK PATIENT");
    EXPECT_TRUE(texts("error").empty());
  }
}

// Whichever patient is on screen, the sleeve step takes child 0 away.
TEST_F(BoneCheckUpSceneOldTest, SleeveStepHidesChildZeroForEitherPatient) {
  for (int patient : {0, 1}) {
    SCOPED_TRACE(patient);
    build(patient);
    call("ActivatePointerOnArm");
    EXPECT_TRUE(pointer->activeSelf());
    // Cleared so that the log line checked below belongs to the sleeve step.
    clearTrace();
    call("SleveBtnPressed");
    EXPECT_FALSE(patients->child(0).activeSelf());
    EXPECT_EQ(patients->child(1).activeSelf(), patient == 1);
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_EQ(toolCounter(), 1);
    // The step logs the counter before raising it, hence 0 in the log and 1 in the session.
    EXPECT_TRUE(logged("show tool number = 0"));
    EXPECT_FALSE(groups[0]->activeSelf());
    EXPECT_TRUE(groups[1]->activeSelf());
  }
}

// Each placing step: what goes, what comes, and whether it hands out the next group.
TEST_F(BoneCheckUpSceneOldTest, BandAndNeedleStepsPlaceTheirToolAndShowTheNextGroup) {
  build();
  struct Case {
    const char* entry;
    GameObject* gone;
    GameObject* shown;
  };
  // The table copies the object pointers, so it has to come after build().
  const Case cases[] = {{"BandCollidedWithPointer", band, bandOnArm}, {"NeedleCollidedWithPointer", needle, needleOnArm}};
  int counter = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The first step hides the pointer, so it is shown again for each case; otherwise the check
    // that it goes away would prove nothing the second time.
    pointer->setActive(true);
    call(c.entry);
    EXPECT_FALSE(c.gone->activeSelf());
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_TRUE(c.shown->activeSelf());
    // Both cases run in the same world, so the counter carries on: the band makes it 1 and shows
    // group 1, the needle makes it 2 and shows group 2.
    EXPECT_EQ(toolCounter(), ++counter);
    EXPECT_TRUE(groups[static_cast<size_t>(counter)]->activeSelf());
    EXPECT_FALSE(groups[static_cast<size_t>(counter - 1)]->activeSelf());
  }
}

TEST_F(BoneCheckUpSceneOldTest, NeedleStartsTheGelFadeOut) {
  build();
  gel->setActive(true);
  // The gel starts fully opaque, so a lower alpha after a few steps can only come from the fade.
  // As built, that fade is off and set to fade in, so the needle step has to both turn it round
  // and switch it on.
  gel->getComponent<SpriteRenderer>()->color.a = 1;
  pointer->setActive(true);
  call("NeedleCollidedWithPointer");
  FadeOut& fade = *gel->getComponent<FadeOut>();
  EXPECT_TRUE(fade.enabled());
  EXPECT_TRUE(fade.FadingOut);
  step(10);
  EXPECT_LT(gel->getComponent<SpriteRenderer>()->color.a, 1.0f) << "the gel fades as the needle goes in";
}

// The gel step as the treatments share it, through the controller and the relay.
TEST_F(BoneCheckUpSceneOldTest, GelStepWithItsRelays) {
  build();
  call("CapPressed");
  EXPECT_FALSE(cap->activeSelf());
  EXPECT_TRUE(picker->getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(picker->getComponent<ScaleUpDown>()->enabled());
  EXPECT_TRUE(cotton->getComponent<ScaleUpDown>()->enabled());

  // Stands in for the state a hit leaves behind. The cotton step must clear it, or the picker
  // could not make its second hit, on the gel bottle.
  picker->getComponent<DragAndColide>()->isDragging = true;
  call("pickerCollidedWithCotton");
  DragAndColide& drag = *picker->getComponent<DragAndColide>();
  EXPECT_FALSE(drag.isDragging) << "re-armed";
  EXPECT_FALSE(cotton->activeSelf());
  // The sprite name tells how far the picker has come: "picker" at first, "picker1" with the
  // cotton, "picker2" once changeCottonImage has run.
  EXPECT_EQ(picker->getComponent<SpriteRenderer>()->sprite, "picker1");
  EXPECT_EQ(drag.collisionObject.get(), gelBottle);
  EXPECT_EQ(drag.targetFunction, "pickerCollidedWithBottle");

  call("pickerCollidedWithBottle");
  expectNear(picker->localScale(), {0.7f, 0.7f, 0}, "the dipping picker");
  EXPECT_FALSE(gelBottle->getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(picker->getComponent<AnimationPlayer>()->enabled());

  // The move is switched on by hand so that the relay has something to stop; it is off as built,
  // and the check would pass without the relay doing anything.
  gelBottle->getComponent<moveTo>()->setEnabled(true);
  relayCall("changeCottonImage");
  EXPECT_EQ(picker->getComponent<SpriteRenderer>()->sprite, "picker2");
  EXPECT_FALSE(gelBottle->getComponent<moveTo>()->enabled());

  // The picker is exchanged for pickerDrag here. The later steps work on that second object, while
  // the gel bottle is sent off the screen.
  relayCall("PickerIsInTray");
  EXPECT_FALSE(picker->activeSelf());
  EXPECT_TRUE(pickerDrag->activeSelf());
  EXPECT_TRUE(gelBottle->getComponent<moveTo>()->MoveOutOfScreen);
  EXPECT_TRUE(gelBottle->getComponent<moveTo>()->enabled());

  pointer->setActive(true);
  call("PickerCollidedWithPointer");
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_TRUE(pickerDrag->getComponent<AnimationPlayer>()->enabled());

  relayCall("cottonIsColliding");
  EXPECT_TRUE(gel->activeSelf());
  FadeOut& fade = *gel->getComponent<FadeOut>();
  // The relay turns the fade's direction without starting or stopping it, so the switch is
  // compared with its earlier value and not with a fixed one. Starting the fade is left to the
  // needle step.
  const bool enabledBefore = fade.enabled();
  relayCall("StopRubSound");
  EXPECT_FALSE(fade.FadingIn);
  EXPECT_TRUE(fade.FadingOut);
  EXPECT_EQ(fade.enabled(), enabledBefore) << "the relay leaves the fade's switch alone";

  relayCall("ShowNextTool");
  EXPECT_EQ(toolCounter(), 1);
  EXPECT_TRUE(groups[1]->activeSelf());
}

// The bottle fills for 3.5 s on the needle; then it and the needle go to the tray and the
// next button comes with the balloons, not a step earlier.
TEST_F(BoneCheckUpSceneOldTest, NextButtonComesThreeAndAHalfSecondsAfterTheBottlesHit) {
  build();
  call("BottleBtnPressed");
  EXPECT_TRUE(bottlePointer->activeSelf());
  // The needle step is not played in this test, so its object is shown by hand; the bottle step
  // then has an active needle whose move can run.
  needleOnArm->setActive(true);
  call("BottleCollidedWithPointer");
  EXPECT_FALSE(bottle->activeSelf());
  EXPECT_FALSE(bottlePointer->activeSelf());
  EXPECT_TRUE(bottleOnArm->activeSelf());
  const double hit = engine->time();

  // The loop ends a little early so that the asserts inside it cannot meet the due frame. At 60
  // steps a second the wait is 210 frames and the bound is 208.5, so the last frame checked is
  // 209. The two steps after it reach 211, which is past 3.5 s and within the tolerance of two
  // frames.
  while (engine->time() < hit + 3.5 - 1.5 / 60) {
    step();
    ASSERT_FALSE(next->activeSelf()) << "at " << engine->time() - hit << " s";
    ASSERT_FALSE(balloons->activeSelf());
    ASSERT_FALSE(bottleOnArm->getComponent<moveTo>()->enabled());
    ASSERT_FALSE(needleOnArm->getComponent<moveTo>()->enabled());
  }
  step(2);
  EXPECT_NEAR(engine->time() - hit, 3.5, 2.0 / 60);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_TRUE(balloons->activeSelf());
  EXPECT_TRUE(bottleOnArm->getComponent<moveTo>()->enabled());
  EXPECT_TRUE(needleOnArm->getComponent<moveTo>()->enabled());
  // Both moves take one second, so 1.1 s is enough for them to arrive.
  seconds(1.1);
  expectNear(bottleOnArm->position(), {4, -3, 0}, "the bottle's configured move");
  expectNear(needleOnArm->position(), {3, -3, 0}, "the needle's configured move");
}

TEST_F(BoneCheckUpSceneOldTest, ShowNextBtnRelayFinishesWithoutTheTray) {
  build();
  relayCall("ShowNextBtn");
  EXPECT_TRUE(next->activeSelf());
  EXPECT_TRUE(balloons->activeSelf());
  // This way to the end shows the button and the balloons at once and places no bottle on the arm.
  EXPECT_FALSE(bottleOnArm->activeSelf());
}

// A missing object ends that step where it is: what came before it happened, nothing after.
TEST_F(BoneCheckUpSceneOldTest, MissingObjectEndsTheStepThere) {
  build();
  engine->destroy(*bandOnArm);
  step();
  pointer->setActive(true);
  // Cleared so that exactly one error can be expected from the step.
  clearTrace();
  call("BandCollidedWithPointer");
  EXPECT_FALSE(band->activeSelf());
  EXPECT_FALSE(pointer->activeSelf());
  // The step hides the band and the pointer, then fails on showing BandOnArm. Handing out the next
  // group comes after that, so the counter stays at 0.
  EXPECT_EQ(toolCounter(), 0) << "no next group without the band on the arm";
  ASSERT_EQ(texts("error").size(), 1u);
  EXPECT_NE(texts("error")[0].find("BandOnArm"), std::string::npos);

  // Past the last group the step ends after the increment, as the shared step does.
  session().ToolCounter = static_cast<int>(groups.size()) - 1;
  // Cleared again, or the error of the band step would be counted with the one expected here.
  clearTrace();
  call("callShowNextTool");
  // The counter goes from 2 to 3 before the step looks for a group 3, which does not exist. The
  // raised value therefore stays although nothing new is shown.
  EXPECT_EQ(toolCounter(), static_cast<int>(groups.size()));
  EXPECT_FALSE(groups.back()->activeSelf());
  EXPECT_EQ(texts("error").size(), 1u);
}

// Next and back step one build index up or down from the scene the controller is in, and
// put tool progress back to 0.
TEST_F(BoneCheckUpSceneOldTest, NextAndBackStepOneBuildIndexAndResetTheToolCounter) {
  const auto& order = engine->scenes().buildOrder();
  // The index needs a neighbour on both sides, since the cases lead to 6 and to 4; the assertion
  // below makes sure that the upper one exists.
  const int from = 5;
  ASSERT_GT(static_cast<int>(order.size()), from + 1);
  for (const auto& [entry, to] : {std::pair{"NextScene", from + 1}, std::pair{"PreviousScene", from - 1}}) {
    SCOPED_TRACE(entry);
    load(order[from]);
    world = nullptr;  // gone with the scene
    build();
    // Set after build(), which puts the counter to 0. Otherwise the check for 0 would hold without
    // the step resetting it.
    session().ToolCounter = 2;
    call(entry);
    EXPECT_EQ(toolCounter(), 0);
    // The change of scene is looked at after two steps, while the counter is already back at 0
    // when the call returns.
    step(2);
    EXPECT_EQ(engine->scenes().currentIndex(), to);
  }
}

TEST_F(BoneCheckUpSceneOldTest, BackKeyOpensAndClosesTheBackPopUp) {
  build();
  call("showBackPopUp");
  EXPECT_TRUE(back->activeSelf());
  call("hideBackPopUp");
  EXPECT_FALSE(back->activeSelf());
  expectBackKeyTogglesThePopUp(*back, engine->scenes().currentName());
}

}  // namespace
}  // namespace sw::testing

namespace sw::testing {
namespace {

// The real "CheckUpSceneOld", played with the finger: the scene's wiring of every step.
class CheckUpSceneOldSceneTest : public GameFixture {
 protected:
  // The patient is chosen before loading because the scene's start reads it. A failed assertion
  // leaves only open(), and the calling test goes on with `scene` null.
  void open(int patient) {
    session().characterID = patient;
    session().ToolCounter = 0;
    load("CheckUpSceneOld");
    scene = engine->findObjectOfType<BoneCheckUpSceneOld>();
    ASSERT_NE(scene, nullptr);
    seconds(1.5);
  }
  // The object must have a BoxCollider; there is no check for null.
  static Vec3 centre(GameObject& o) { return o.getComponent<BoxCollider>()->worldBounds().center; }
  // `to` is where the centre of the grabbed box ends up. Passing a tool's tip as `from` therefore
  // brings the tip, and not the middle of the tool, onto the target.
  void drag(GameObject& from, Vec3 to) {
    const Vec3 a = centre(from);
    finger->down(a);
    // Twenty equal moves take the finger along the way instead of jumping: the 10th is halfway,
    // and the 20th has a factor of 1 and ends exactly on `to`.
    for (int i = 1; i <= 20; ++i) finger->moveTo(a + (to - a) * (static_cast<float>(i) / 20));
    finger->hold(2);
    finger->up();
  }
  // The target's centre is read before the finger goes down, so this suits targets that are
  // already in place and not those that appear once the tool is taken.
  void drag(GameObject& from, GameObject& to) { drag(from, centre(to)); }

  /// Sleeve, band, gel and needle: up to the blood bottle being handed out.
  void upToTheBottle() {
    // The waits belong to the path. The motions and animations started by one step have to run
    // before the next tool can be used, so shortening one can make the following drag miss.
    tap("Sleeve");
    seconds(1.2);
    drag(at("Band"), at("SlevePointer"));
    seconds(1.5);
    tap("Cap");
    drag(at("PickerTip"), at("Cotton"));
    drag(at("PickerTip"), at("GelBottle"));
    seconds(3.6);
    drag(at("CottonTip"), at("SlevePointer"));
    seconds(4.6);
    drag(at("NeedleTip"), at("SlevePointer"));
    seconds(1.2);
  }

  BoneCheckUpSceneOld* scene = nullptr;
};

TEST_F(CheckUpSceneOldSceneTest, SleeveRollsUpForEitherPatient) {
  for (int patient : {0, 1}) {
    SCOPED_TRACE(patient);
    open(patient);
    GameObject& patients = *scene->characters;
    // Child 0 is shown for both patients until the sleeve is tapped, so patient 1 begins with two
    // active children.
    const std::vector<int> shown = patient == 0 ? std::vector<int>{0} : std::vector<int>{0, 1};
    EXPECT_EQ(activeChildIndices(patients), shown);
    tap("Sleeve");
    EXPECT_FALSE(patients.child(0).activeSelf());
    EXPECT_EQ(patients.child(1).activeSelf(), patient == 1) << "the girl's arm stays";
    EXPECT_EQ(session().ToolCounter, 1);
    EXPECT_TRUE(texts("error").empty());
  }
}

// Each step hands out the next group; the bottle fills for 3.5 s, then bottle and needle go
// to the tray and the next button comes.
TEST_F(CheckUpSceneOldSceneTest, PlaysThroughToTheNextButton) {
  open(0);
  upToTheBottle();
  // The sleeve, the band, the gel and the needle have each handed out a group, which makes 4.
  EXPECT_EQ(session().ToolCounter, 4);
  EXPECT_TRUE(scene->NeedleOnArm->activeSelf());
  EXPECT_TRUE(scene->BandOnArm->activeSelf());
  // The fade may step a little past zero, so the check accepts a negative alpha.
  EXPECT_LE(scene->gel->getComponent<SpriteRenderer>()->color.a, 0.0f) << "the needle faded the gel away";

  GameObject& bottle = *scene->bloodBottle;
  EXPECT_FALSE(scene->bloodBottlePointer->activeSelf());
  // This drag is done by hand because the pointer comes up when the bottle is taken, and its place
  // is read only after that. The drag() helper would have read it before the finger was down.
  finger->down(centre(bottle));
  EXPECT_TRUE(scene->bloodBottlePointer->activeSelf()) << "taking the bottle shows where it goes";
  const Vec3 a = centre(bottle), b = centre(*scene->bloodBottlePointer);
  finger->hold(20);
  for (int i = 1; i <= 10; ++i) finger->moveTo(a + (b - a) * (static_cast<float>(i) / 10));
  finger->hold(2);
  finger->up();
  ASSERT_TRUE(scene->bloodBottleOnArm->activeSelf());
  // The hit came a few frames earlier, during the drag, so the wait stops clearly short of 3.5 s.
  // The next 0.3 s brings it to at least 3.6 s, when the button must be there.
  seconds(3.3);
  EXPECT_FALSE(scene->nextButton->activeSelf());
  seconds(0.3);
  EXPECT_TRUE(scene->nextButton->activeSelf());
  EXPECT_TRUE(scene->Balloons->activeSelf());
  // Leaves the two moves to the tray time to bring both objects below -3.
  seconds(1.0);
  EXPECT_LT(scene->bloodBottleOnArm->position().y, -3.0f) << "in the tray";
  EXPECT_LT(scene->NeedleOnArm->position().y, -3.0f);
  EXPECT_TRUE(texts("error").empty());
}

TEST_F(CheckUpSceneOldSceneTest, BackButtonLeavesOneBuildIndexDownAndTheKeyTogglesThePopUp) {
  open(0);
  expectBackKeyTogglesThePopUp(*scene->BackPopUp, "CheckUpSceneOld");
  pressBack();  // closed again
  // Read before leaving, since the target is given relative to this scene and not by name.
  const int here = engine->scenes().currentIndex();
  tap("BackButton");
  tap("BackYes");
  step();
  EXPECT_EQ(engine->scenes().currentIndex(), here - 1);
  EXPECT_EQ(session().ToolCounter, 0);
}

}  // namespace
}  // namespace sw::testing
