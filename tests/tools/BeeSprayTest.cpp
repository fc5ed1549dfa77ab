// The bee spray played with the finger over a scene of bees: each bee sprayed stops flapping
// and falls 3 s later while the spray waits at its spraying spot; after the third the next
// tools come in and the dead bees under the stars fall only then. Also: the scene names the
// five laser and bee-sting classes' fields in order and calls their steps by name.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../support/ToolWorld.h"
#include "tools/DragTool.h"
#include "effects/DeadBeeAnim.h"
#include "effects/ScaleTo.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/core/Registry.h"
#include "tools/BeeSpray.h"

namespace sw::testing {
namespace {

// World positions by child index. The fourth bee sits only 1.2 to the left of bee 1, so that the
// spray can touch both in one drag.
const Vec3 kBeeAt[] = {{-4, 2, 0}, {-1, 2.5f, 0}, {4, 2, 0}, {-2.2f, 2.5f, 0}};
// Where the spray, held and turned, covers bees 1 and 3 together and no other.
constexpr Vec3 kOverOneAndThree{-1.6f, 2.5f, 0};
constexpr Vec3 kDeadBeeAt{0, 2, 0};  // local, under the stars

// Each test calls build() first, which fills the pointers below, then plays the finger and reads
// the spray's public state.
class BeeWorld : public ToolWorld {
 protected:
  // The stars and the next three tools start inactive. With `slideIn` false the test begins while
  // the spray is still on its way in from x 8.
  void build(int beeCount, bool slideIn = true) {
    bees = &object("Bees");
    for (int i = 0; i < beeCount; ++i) add<AnimationPlayer>(boxed("Bee", kBeeAt[i], bees, {0.8f, 0.8f, 1}));
    stars = &object("StarParticles", {0, 1, 0}, nullptr, false);
    deadBee = &object("DeadBee", kDeadBeeAt, stars);
    add<DeadBeeAnim>(*deadBee);
    picker = &object("Picker", {8, 1, 0}, nullptr, false);
    bottle = &object("Bottle", {8, 0, 0}, nullptr, false);
    cotton = &object("Cotton", {8, -1, 0}, nullptr, false);
    tool = &boxed("Spray", {8, -3.2f, 0});
    tool->setLocalScale({0.7f, 0.7f, 0.7f});
    cloud = &object("Cloud", {-1, 1, 0}, tool, false);
    hint = &add<ScaleTo>(*tool);
    // The cloud and the hint are not among the fields set here: they belong to the tool itself,
    // one as its child and one as a component, and are added before the spray.
    spray = &add<BeeSpray>(*tool, [&](BeeSpray& s) {
      s.StarParticles = stars->ref();
      s.Cotton = cotton->ref();
      s.picker = picker->ref();
      s.DetolBottel = bottle->ref();
      s.Bees = bees->ref();
    });
    if (slideIn) seconds(0.75);  // the entry slide
  }
  bool flapping(int i) { return bees->child(i).getComponent<AnimationPlayer>()->enabled(); }
  // Leaves the finger down on the bee, so the caller decides when to release.
  void sprayBee(int i) {
    press(tool->position());
    dragTo(kBeeAt[i]);
  }
  /// Steps until the spray has sent the last bee down (and gone home, or away after the third).
  void waitForFall() {
    // The cap of 400 steps turns a spray that never finishes into failed checks afterwards instead
    // of a test that hangs.
    for (int n = 0; spray->IsDone && tool->activeSelf() && n < 400; ++n) steps(1);
  }
  // The rest size is the 0.7 that build() gave the tool; a pick-up raises it to 1, so this also
  // shows that the held pose was undone.
  void expectAtRest(const char* what) {
    SCOPED_TRACE(what);
    expectNear(tool->position(), BeeSpray::kHome, "home");
    EXPECT_EQ(tool->localScale().x, 0.7f) << "back to its rest size";
    EXPECT_NEAR(signedZDeg(*tool), 0, 1e-3f);
    EXPECT_FALSE(cloud->activeSelf());
    EXPECT_TRUE(hint->enabled());
  }

  GameObject *bees, *stars, *deadBee, *picker, *bottle, *cotton, *tool, *cloud;
  ScaleTo* hint;
  BeeSpray* spray;
};

TEST_F(BeeWorld, ABeeSprayedStopsFlappingAndFallsThreeSecondsLaterWhileTheSprayWaits) {
  build(3);
  EXPECT_NEAR(tool->position().x, BeeSpray::kHome.x, 1e-4f) << "slid in";
  press(tool->position());
  EXPECT_TRUE(cloud->activeSelf());
  EXPECT_EQ(tool->localScale(), (Vec3{1, 1, 1}));
  EXPECT_NEAR(signedZDeg(*tool), 45, 1e-3f);
  EXPECT_FALSE(hint->enabled());
  // Bee 1 rather than bee 0, so that a spray which simply took the first child would be noticed.
  dragTo(kBeeAt[1]);
  EXPECT_TRUE(spray->IsDone);
  expectNear(tool->position(), BeeSpray::kSprayingAt, "at its spraying spot");
  EXPECT_TRUE(cloud->activeSelf());
  EXPECT_FALSE(flapping(1));
  EXPECT_TRUE(flapping(0));
  EXPECT_EQ(spray->Bee, bees->child(1).ref());

  // The finger moves on, lifts, grabs again: the spray waits where it is.
  dragTo({3, -2, 0});
  release();
  seconds(1);
  press(tool->position());
  dragTo({-3, -2, 0});
  // Still well inside the 3 s that began at the hit, so neither the new grab nor the drag may have
  // moved the spray or dropped the bee.
  hold(30);
  expectNear(tool->position(), BeeSpray::kSprayingAt, "still spraying");
  EXPECT_NEAR(bees->child(1).position().y, kBeeAt[1].y, 1e-4f) << "the bee has not fallen yet";

  waitForFall();  // the finger is still down
  expectAtRest("sent home");
  EXPECT_EQ(spray->count, 1);
  EXPECT_TRUE(spray->isDragging) << "the latch waits for the next pick-up";
  // The same finger that was down when the spray went home. Only a fresh press clears
  // `isDragging`, which the last press below checks.
  dragTo({-3, 0, 0});
  expectNear(tool->position(), BeeSpray::kHome, "a held finger does not move it");
  release();
  seconds(0.6);
  EXPECT_NEAR(bees->child(1).position().y, BeeSpray::kFallenY, 1e-4f) << "the bee fell away";
  EXPECT_FALSE(stars->activeSelf());
  press(tool->position());
  EXPECT_FALSE(spray->isDragging);
  EXPECT_TRUE(errors().empty());
}

TEST_F(BeeWorld, GrabbedWhileItSlidesInItFollowsTheFinger) {
  build(3, false);
  // Partway through the slide, for which build() otherwise allows 0.75 s.
  seconds(0.3);
  press(tool->position());
  const Vec3 to = tool->position() + Vec3{-1, 0.5f, 0};
  dragTo(to);
  hold(2);
  expectNear(tool->position(), to, "with the finger, not the slide");
  // 0.3 + 0.5 s is past the slide's end, so a slide still running under the finger would by now
  // have pulled the spray away.
  seconds(0.5);
  expectNear(tool->position(), to, "still there once the slide's time is over");
}

TEST_F(BeeWorld, LetGoAwayFromTheBeesItGoesHome) {
  build(3);
  press(tool->position());
  // Below all the bees, which hang at y 2 or higher, so that nothing is touched.
  dragTo({0, -1, 0});
  release();
  // Fatal, because the next line reads the last element of the list.
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, DragTool::kMissSound) << "a drop that does nothing says so";
  seconds(DragTool::kDriftSeconds + 0.05);
  expectAtRest("let go");
  EXPECT_FALSE(spray->IsDone);
  EXPECT_TRUE(flapping(0) && flapping(1) && flapping(2));
}

TEST_F(BeeWorld, OverTwoBeesOnlyTheFirstInChildOrderIsSprayed) {
  build(4);
  press(tool->position());
  // One drag event brings both boxes under the spray at once, so distance or order of arrival
  // cannot decide, only child order.
  dragTo(kOverOneAndThree);
  EXPECT_EQ(spray->Bee, bees->child(1).ref());
  EXPECT_FALSE(flapping(1));
  EXPECT_TRUE(flapping(3));
}

// A bee on its way down is still a box the spray can touch: it must not count twice.
TEST_F(BeeWorld, AFallingBeeIsNotSprayedAgain) {
  build(3);
  sprayBee(0);
  release();
  waitForFall();
  press(tool->position());
  GameObject& falling = bees->child(0);
  // Guards the test's own premise: with the bee already gone, the drag below would prove nothing.
  ASSERT_GT(falling.position().y, -2) << "still on its way down";
  // Copied before the drag, because the drag event steps the world and the bee falls on meanwhile.
  const Vec3 at = falling.position();
  dragTo(at);
  EXPECT_FALSE(spray->IsDone);
  EXPECT_EQ(spray->count, 1);
  expectNear(tool->position(), at, "it follows the finger");
  EXPECT_TRUE(errors().empty());
}

struct SwarmCase {
  const char* name;
  int bees;
};
void PrintTo(const SwarmCase& c, std::ostream* os) { *os << c.name; }

// BeeWorld is already a GoogleTest fixture, so only the parameter interface is added, not
// TestWithParam, which would bring in a second Test base.
class SwarmTest : public BeeWorld, public ::testing::WithParamInterface<SwarmCase> {};

TEST_P(SwarmTest, ThreeBeesBringTheStarsAndTheNextToolsAndTheDeadBeesFallOnlyThen) {
  build(GetParam().bees);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(stars->activeSelf()) << "before bee " << i;
    EXPECT_NEAR(deadBee->localPosition().y, kDeadBeeAt.y, 1e-4f) << "the dead bee waits under the stars";
    sprayBee(i);
    release();
    waitForFall();
  }
  EXPECT_FALSE(tool->activeSelf()) << "the spray is put away";
  // One less than the bees sprayed: the count was 1 after the first bee and ends at 2, with the
  // third putting the spray away.
  EXPECT_EQ(spray->count, 2);
  EXPECT_TRUE(stars->activeSelf());
  EXPECT_TRUE(picker->activeSelf() && bottle->activeSelf() && cotton->activeSelf());
  if (GetParam().bees > 3) {
    EXPECT_TRUE(flapping(3)) << "a fourth bee is left alone";
  }
  // Partway through the dead bee's fall; the 0.4 s that follow take it, and the slides of the next
  // tools, past their end.
  seconds(0.35);
  EXPECT_TRUE(deadBee->activeSelf());
  EXPECT_LT(deadBee->localPosition().y, kDeadBeeAt.y) << "falling";
  seconds(0.4);
  EXPECT_NEAR(deadBee->localPosition().y, DeadBeeAnim::kFallenY, 1e-4f);
  EXPECT_FALSE(deadBee->activeSelf()) << "hidden once down";
  EXPECT_NEAR(picker->position().x, BeeSpray::kPickerX, 1e-4f);
  EXPECT_NEAR(bottle->position().x, BeeSpray::kBottleX, 1e-4f);
  EXPECT_NEAR(cotton->position().x, BeeSpray::kCottonX, 1e-4f);
  EXPECT_NEAR(bees->child(2).position().y, BeeSpray::kFallenY, 1e-4f);
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Swarms, SwarmTest, ::testing::Values(SwarmCase{"ThreeBees", 3}, SwarmCase{"FourBees", 4}),
                         [](const ::testing::TestParamInfo<SwarmCase>& i) { return std::string(i.param.name); });

TEST_F(BeeWorld, WithTwoBeesItNeverFinishesAndSaysWhyInOneLine) {
  build(2);
  // The second round is there for the log: the same failed attempts again must not add a second
  // line.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 2; ++i) {
      sprayBee(i);
      release();
      // Longer than the 3 s wait, so a bee that had been sprayed would have been sent down by now.
      seconds(3.6);
    }
  }
  EXPECT_TRUE(flapping(0) && flapping(1)) << "no bee is sprayed";
  EXPECT_FALSE(stars->activeSelf());
  EXPECT_TRUE(tool->activeSelf());
  EXPECT_EQ(logCount("BeeSpray on \"Spray\": Bees has 2 children, 3 needed; the tool will not finish"), 1u);
  // Together with the check above, this says that nothing else was logged either.
  EXPECT_EQ(logs().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace sw::testing
