// The three syringe tools through the engine's pointer, tweens and clock: DragInjection with
// the run-wide injection counter, InjectionDrag and InjectionCleaningScript, each with its
// chain, its latch and its return when let go away from the target.
#include <gtest/gtest.h>

#include <string>

#include "../support/ToolWorld.h"
#include "tools/DragTool.h"
#include "effects/ScaleTo.h"
#include "session/GameManager.h"
#include "tools/DragInjection.h"
#include "tools/InjectionCleaningScript.h"
#include "tools/InjectionDrag.h"

namespace sw::testing {
namespace {

// --- DragInjection -----------------------------------------------------------------------------

class DragInjectionTest : public ToolWorld {
 protected:
  void SetUp() override {
    ToolWorld::SetUp();
    savedCounter = GameManager::Instance(engine).injection_Counter;
    build();
  }
  /// A syringe resting at (3, -2), its bump at (-2, 1) and the rest of its objects.
  void build() {
    // A second call makes a new set of objects and points the members at it, without removing the
    // old set. Afterwards `syringe`, `next` and the others mean the newest ones, so a test must
    // not mix them with pointers kept from before.
    bump = &object("Bump", {-2, 1});
    pointer = &boxed("Pointer", {5, 5}, nullptr, {1, 1, 1}, true, false);
    stars = &object("Stars", {}, nullptr, false);
    balloons = &object("Balloons", {}, nullptr, false);
    next = &object("Next", {9, -3});
    syringe = &boxed("Syringe", {3, -2}, nullptr, {2, 0.6f, 1});
    needle = &boxed("Needle", {-1, 0}, syringe, {0.3f, 0.3f, 1});
    pullar = &object("Pullar", {0.6f, 0}, syringe);
    filler = &object("Filler", {0, 0}, syringe);
    sound(*syringe, "inject");
    hint = &add<ScaleTo>(*syringe);
    tool = &add<DragInjection>(*syringe, [this](DragInjection& d) {
      d.InjectionCollider = needle->ref();
      d.Pullar = pullar->ref();
      d.Filler = filler->ref();
      d.Pointer = pointer->ref();
      d.Bump = bump->ref();
      d.StarParticle = stars->ref();
      d.Baloons = balloons->ref();
      d.Next = next->ref();
      // A missed drop returns the syringe to these two fields, so they repeat its resting place
      // (3, -2) from above. Change one and the other must follow, or the home test fails.
      d.posx = 3;
      d.posy = -2;
    });
    steps(1);
  }
  /// Picks the syringe up by its centre and brings its needle (0.6 left of the centre at the
  /// in-hand scale) onto the bump.
  void inject() {
    press({3, -2, 0});
    // Pressing the centre keeps the centre under the finger: at x = -1.4 the needle lies at -1.4 -
    // 0.6 = -2 and at y = 1, exactly the bump's place.
    dragTo({-1.4f, 1, 0});
  }

  int savedCounter = 0;
  GameObject *bump, *pointer, *stars, *balloons, *next, *syringe, *needle, *pullar, *filler;
  ScaleTo* hint = nullptr;
  DragInjection* tool = nullptr;
};

TEST_F(DragInjectionTest, PickUpShowsThePointerOnTheBumpAndTheHitRunsTheWholeChain) {
  // Set here because the test checks both ends: the hit logs the old value 0, and the counter
  // reads 1 once the chain has run.
  GameManager::Instance(engine).injection_Counter = 0;
  press({3, -2, 0});
  expectNear(syringe->localScale(), {0.6f, 0.6f, 0.8f}, "in-hand scale at once");
  EXPECT_TRUE(pointer->activeSelf());
  expectNear(pointer->position(), bump->position(), "pointer on the bump");
  EXPECT_FALSE(hint->enabled());

  dragTo({-1.4f, 1, 0});
  EXPECT_TRUE(tool->iscollide);
  EXPECT_TRUE(tool->isDrag);
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_EQ(logs(), std::vector<std::string>{"0"}) << "the counter's value at the hit";

  dragTo({4, 4, 0});  // latched: the finger no longer moves it
  seconds(1);
  EXPECT_NEAR(signedZDeg(*syringe), 124, 0.01f);
  // The injecting pose is the bump's place plus (1, 0.7): -2 + 1 = -1 and 1 + 0.7 = 1.7. The
  // finger's (4, 4) plays no part.
  expectNear(syringe->position(), {-1, 1.7f, 0}, "next to the pointer");
  ASSERT_EQ(audio.played().size(), 1u) << "sound on with the injection";
  EXPECT_EQ(audio.played()[0].clip, "inject");

  seconds(2.75);
  // The plunger moved by (-0.48, -0.35) in the world while the syringe stood at its pose
  // (turned 124 degrees, in-hand scale 0.6); it has kept that place on the syringe since.
  const Vec3 pushed = Vec3{0.6f, 0, 0} + Quat::fromZDeg(-124).rotate({-0.48f, -0.35f, 0}) * (1 / 0.6f);
  // Turning the world push back by 124 degrees and dividing by 0.6 gives about (-0.036, 0.989), so
  // the plunger goes from (0.6, 0) to about (0.564, 0.989) in the syringe's own space.
  expectNear(pullar->localPosition(), {pushed.x, pushed.y, 0}, "plunger pushed", 1e-3f);
  EXPECT_NEAR(filler->localScale().y, 0, 1e-4f);
  expectNear(bump->localScale(), {0, 0, 1}, "the swelling is gone");
  expectNear(syringe->position(), {Camera::offStageX(engine, DragTool::kAsideX), 1.7f, 0}, "flown off to the left", 1e-3f);
  EXPECT_EQ(GameManager::Instance(engine).injection_Counter, 1);
  EXPECT_TRUE(stars->activeSelf());
  // Once the component is gone the fixture's `tool` pointer must not be followed, so the end of
  // the chain is tested by asking the syringe for its component.
  EXPECT_EQ(syringe->getComponent<DragInjection>(), nullptr) << "the component removes itself";
  EXPECT_TRUE(syringe->activeSelf()) << "the syringe itself stays";
  release();
  EXPECT_TRUE(errors().empty());
}

struct CounterCase {
  int before;
  bool nextComes;
};

// The counter is never reset: only the very first injection of a run ends without Next.
TEST_F(DragInjectionTest, FirstCompletionOfTheRunBringsNoNextButtonLaterOnesDo) {
  // The first row takes the counter from 0 to 1 and expects no Next. The rows 1 to 2 and 6 to 7
  // show that the button is not tied to one particular later count.
  for (const CounterCase c : {CounterCase{0, false}, CounterCase{1, true}, CounterCase{6, true}}) {
    SCOPED_TRACE(c.before);
    // The first row uses the set from SetUp. Later rows need a new one because a finished syringe
    // has lost its component and the old stars are already showing.
    if (c.before != 0) build();  // a fresh syringe on a fresh set of objects
    GameManager::Instance(engine).injection_Counter = c.before;
    inject();
    release();
    seconds(3.75);
    ASSERT_EQ(syringe->getComponent<DragInjection>(), nullptr) << "finished";
    EXPECT_EQ(GameManager::Instance(engine).injection_Counter, c.before + 1);
    EXPECT_EQ(balloons->activeSelf(), c.nextComes);
    // Next needs time of its own after the chain: it slides from x = 9 to 2.55 within this half
    // second, or stays at 9 on the run's first injection.
    seconds(0.5);
    EXPECT_NEAR(next->position().x, c.nextComes ? 2.55f : 9, 1e-3f);
    EXPECT_TRUE(stars->activeSelf()) << "stars every time";
  }
}

TEST_F(DragInjectionTest, ReleaseAndPickUpDuringTheChainChangeNothing) {
  inject();
  release();  // let go at once: the chain has it
  seconds(0.5);
  const Vec3 halfway = syringe->position();
  // Home lies at x = 3 and a return takes at most 0.3 s, so after half a second a syringe sent
  // home would be far beyond -1.0. Staying between -1.4 and -1.0 means the chain's own move is
  // running.
  EXPECT_GT(halfway.x, -1.4f) << "on its way to the pointer, not sent home";
  EXPECT_LT(halfway.x, -1.0f);
  press(halfway);
  dragTo({6, -3, 0});
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_FALSE(hint->enabled());
  seconds(0.5);
  expectNear(syringe->position(), {-1, 1.7f, 0}, "the chain's move, not the finger");
  release();
  // 0.5 + 0.5 + 2.75 = 3.75 s, the same time the counter test gives a chain, so the second pick-up
  // neither delayed nor restarted it.
  seconds(2.75);
  EXPECT_EQ(GameManager::Instance(engine).injection_Counter, savedCounter + 1) << "finished on time";
  EXPECT_EQ(logs().size(), 1u) << "one hit";
}

TEST_F(DragInjectionTest, ReleasedAwayFromTheBumpGoesHome) {
  press({3, -2, 0});
  dragTo({0, -3, 0});
  release();
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_TRUE(hint->enabled());
  seconds(0.3);
  expectNear(syringe->position(), {3, -2, 0}, "home at (posx, posy)");
  // The return restores place and turn but leaves the size at 0.6, so a syringe waiting at home is
  // smaller than before its first pick-up.
  EXPECT_NEAR(signedZDeg(*syringe), 57, 0.01f);
  EXPECT_NEAR(syringe->localScale().x, 0.6f, 1e-4f) << "the in-hand scale stays";
  EXPECT_FALSE(tool->iscollide);

  // Caught again on its way home, it follows the finger, not the return.
  press({3, -2, 0});
  dragTo({0, -3, 0});
  release();
  // Short enough to catch the return under way; if the pick-up left that move running, it would
  // pull the syringe off the finger in the check below.
  seconds(0.1);
  press(syringe->position());
  const Vec3 grabbed = syringe->position();
  dragTo(grabbed + Vec3{-1, -0.5f, 0});
  expectNear(syringe->position(), grabbed + Vec3{-1, -0.5f, 0}, "under the finger at once");
}

// --- InjectionDrag -----------------------------------------------------------------------------

class InjectionDragTest : public ToolWorld {
 protected:
  void SetUp() override {
    ToolWorld::SetUp();
    stars = &object("Stars", {}, nullptr, false);
    balloons = &object("Balloons", {}, nullptr, false);
    nextButton = &object("NextButton", {}, nullptr, false);
    dot = &boxed("Dot", {-0.82f, -1.43f}, nullptr, {0.4f, 0.4f, 1}, true, false);
    syringe = &boxed("Syringe", {0, -3.92f}, nullptr, {1.2f, 0.5f, 1});
    // The needle, fill and plunger are not handed to the tool with the references, yet the chain
    // moves the last two. Keep their names and their order under the syringe.
    object("Needle", {}, syringe);
    fill = &object("Fill", {}, syringe);
    plunger = &object("Plunger", {0, 0.1f}, syringe);
    sound(*syringe, "inject");
    tool = &add<InjectionDrag>(*syringe, [this](InjectionDrag& d) {
      d.StarParticles = stars->ref();
      d.BalloonParticles = balloons->ref();
      d.NextButton = nextButton->ref();
      d.InjectionDot = dot->ref();
    });
    steps(1);
  }
  GameObject *stars, *balloons, *nextButton, *dot, *syringe, *fill, *plunger;
  InjectionDrag* tool = nullptr;
};

TEST_F(InjectionDragTest, HitJumpsIntoPlaceAnimatesAndHandsOverToTheNextButton) {
  press({0, -3.92f, 0});
  EXPECT_TRUE(dot->activeSelf());
  hold(30);
  expectNear(syringe->localScale(), {0.8f, 0.8f, 1}, "in-hand scale tween");
  EXPECT_NEAR(signedZDeg(*syringe), -128.6f, 0.01f);

  // The finger stops (0.32, -0.17) away from the dot's centre: touching is enough, and the jump
  // then puts the syringe at kInjectAt whatever the exact spot of the hit.
  dragTo({-0.5f, -1.6f, 0});
  EXPECT_TRUE(tool->IsDone);
  expectNear(syringe->position(), InjectionDrag::kInjectAt, "jumps into place");
  ASSERT_EQ(audio.played().size(), 1u);
  dragTo({3, 3, 0});
  expectNear(syringe->position(), InjectionDrag::kInjectAt, "latched");

  // The chain is over one second after the hit. The two drags above have used up a step each, so
  // 58 steps of 1/60 s remain.
  seconds(1 - 2.0 / 60);
  expectNear(plunger->localPosition(), {0, 0.43f, 0}, "plunger", 1e-3f);
  EXPECT_NEAR(fill->localScale().y, 0.03f, 1e-4f);
  EXPECT_FALSE(syringe->activeSelf()) << "done";
  EXPECT_TRUE(stars->activeSelf());
  EXPECT_TRUE(nextButton->activeSelf());
  EXPECT_TRUE(balloons->activeSelf());
  EXPECT_FALSE(dot->activeSelf());
  EXPECT_FALSE(syringe->getComponent<AudioSource>()->enabled()) << "sound off";
  EXPECT_TRUE(errors().empty());
}

TEST_F(InjectionDragTest, PickedUpAgainDuringItsChainShowsTheDotAndTheReleaseHidesIt) {
  press({0, -3.92f, 0});
  dragTo({-0.82f, -1.43f, 0});
  release();
  EXPECT_FALSE(dot->activeSelf());
  seconds(0.3);
  press(InjectionDrag::kInjectAt);
  EXPECT_TRUE(dot->activeSelf()) << "shown again: no done-flag check at pick-up";
  // One tween of each kind: a second pick-up must not leave two of them competing for the
  // syringe's size or turn.
  EXPECT_EQ(tweensOn(*syringe, TweenKind::ScaleTo), 1);
  EXPECT_EQ(tweensOn(*syringe, TweenKind::RotateTo), 1);
  dragTo({3, 0, 0});
  release();
  EXPECT_FALSE(dot->activeSelf());
  expectNear(syringe->position(), InjectionDrag::kInjectAt, "stays in place, no return");
  // 0.3 + 0.7 = 1 s since the hit, so picking it up again has not restarted the chain.
  seconds(0.7);
  EXPECT_FALSE(syringe->activeSelf()) << "the chain finished as before";
  EXPECT_TRUE(nextButton->activeSelf());
}

TEST_F(InjectionDragTest, ReleasedAwayFromTheDotGoesBackToItsTray) {
  press({0, -3.92f, 0});
  dragTo({4, 0, 0});
  release();
  EXPECT_FALSE(dot->activeSelf());
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, DragTool::kMissSound) << "a drop that does nothing says so";
  seconds(DragTool::kDriftSeconds + 0.05);
  expectNear(syringe->position(), InjectionDrag::kHome, "drifted home");
  seconds(0.5);
  expectNear(syringe->localScale(), {0.7f, 0.7f, 1}, "rest scale");
  EXPECT_NEAR(signedZDeg(*syringe), -101.9f, 0.01f);
  EXPECT_FALSE(tool->IsDone);
}

// --- InjectionCleaningScript -------------------------------------------------------------------

class InjectionCleaningTest : public ToolWorld {
 protected:
  void SetUp() override {
    ToolWorld::SetUp();
    stars = &object("Stars", {}, nullptr, false);
    pointer = &object("Pointer", {6, 3}, nullptr, false);
    lazer = &object("Lazer", {8, -2}, nullptr, false);
    wounds = &object("Wounds");
    for (float x : {-4.0f, -2.0f, 0.0f}) boxed("Wound", {x, 1}, wounds, {0.5f, 0.5f, 1});
    syringe = &boxed("Syringe", InjectionCleaningScript::kHome, nullptr, {0.6f, 0.6f, 1});
    object("Needle", {}, syringe);
    fill = &object("Fill", {}, syringe);
    plunger = &object("Plunger", {0, 0.41f}, syringe);
    sound(*syringe, "inject");
    // This ScaleTo is also why the rest scale is checked with depth 0 below: once the hint is on
    // again, it keeps z there.
    hint = &add<ScaleTo>(*syringe);
    tool = &add<InjectionCleaningScript>(*syringe, [this](InjectionCleaningScript& d) {
      d.StarParticles = stars->ref();
      d.InjectionPointer = pointer->ref();
      d.Lazer = lazer->ref();
      d.Wounds = wounds->ref();
    });
    steps(1);
  }
  GameObject& wound(int i) { return wounds->child(i); }
  GameObject *stars, *pointer, *lazer, *wounds, *syringe, *fill, *plunger;
  ScaleTo* hint = nullptr;
  InjectionCleaningScript* tool = nullptr;
};

TEST_F(InjectionCleaningTest, ThreeWoundsInTurnThenTheLaserSlidesIn) {
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("wound " + std::to_string(i));
    press(syringe->position());
    EXPECT_TRUE(pointer->activeSelf());
    expectNear(pointer->position(), wound(i).position(), "pointer on the current wound");
    expectNear(syringe->localScale(), {0.8f, 0.8f, 0.8f}, "in-hand scale");
    EXPECT_NEAR(signedZDeg(*syringe), -128.6f, 0.01f);
    EXPECT_FALSE(hint->enabled());
    if (i < 2) {
      dragTo(wound(i + 1).position());
      EXPECT_FALSE(tool->IsDone) << "the next wound does not count yet";
    }
    dragTo(wound(i).position());
    ASSERT_TRUE(tool->IsDone);
    expectNear(syringe->position(), wound(i).position() + Vec3{0.6f, -0.5f, 0}, "beside the wound");
    EXPECT_FALSE(pointer->activeSelf());
    release();  // done: the release changes nothing
    expectNear(syringe->position(), wound(i).position() + Vec3{0.6f, -0.5f, 0}, "still beside it");
    seconds(2);
    expectNear(wound(i).localScale(), {0, 0, 1}, "shrunk away");
    if (i < 2) {
      expectNear(syringe->position(), InjectionCleaningScript::kHome, "back for the next wound");
      expectNear(syringe->localScale(), {0.7f, 0.7f, 0}, "rest scale (the pulse hint keeps depth 0)");
      EXPECT_NEAR(signedZDeg(*syringe), -101.9f, 0.01f);
      EXPECT_EQ(tool->count, i + 1);
      EXPECT_FALSE(tool->IsDone);
      // After the return IsDone is cleared but isDragging stays set until the syringe is picked up
      // again; code that reads isDragging cannot take it to mean that a finger is down.
      EXPECT_TRUE(tool->isDragging) << "the latch waits for the next pick-up";
      EXPECT_TRUE(hint->enabled());
      // The plunger and fill are checked one step after the syringe's return, so their reset need
      // not fall in the same step as the move home.
      steps(1);
      expectNear(plunger->localPosition(), {0, 0.41f, 0}, "plunger reset");
      EXPECT_NEAR(fill->localScale().y, 0, 1e-5f);
    }
  }
  EXPECT_FALSE(syringe->activeSelf());
  EXPECT_TRUE(stars->activeSelf());
  ASSERT_TRUE(lazer->activeSelf());
  seconds(0.7);
  EXPECT_NEAR(lazer->position().x, InjectionCleaningScript::kLazerX, 1e-4f);
  // The miss sound would land in this same list, so three also means that no drop was taken for a
  // miss.
  EXPECT_EQ(audio.played().size(), 3u) << "one sound per wound";
  EXPECT_TRUE(errors().empty());
}

TEST_F(InjectionCleaningTest, ReleasedAwayFromTheWoundDriftsBackToItsTray) {
  press(syringe->position());
  dragTo({-6, -3, 0});
  release();
  EXPECT_FALSE(pointer->activeSelf());
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, DragTool::kMissSound) << "a drop that does nothing says so";
  seconds(DragTool::kDriftSeconds + 0.05);
  expectNear(syringe->position(), InjectionCleaningScript::kHome, "drifted home");
  expectNear(syringe->localScale(), {0.7f, 0.7f, 0}, "rest scale (the pulse hint keeps depth 0)");
  EXPECT_NEAR(signedZDeg(*syringe), -101.9f, 0.01f);
  EXPECT_TRUE(hint->enabled());
  EXPECT_EQ(tool->count, 0);
  expectNear(wound(0).localScale(), {1, 1, 1}, "untouched");
}

}  // namespace
}  // namespace sw::testing
