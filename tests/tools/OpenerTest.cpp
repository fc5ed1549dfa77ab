// DragOpener played with the finger through both of its uses: the first sets retractor 0 and
// brings the opener home, the second sets retractor 1, spreads the opening and hands over to
// the picker, which may be grabbed before it is in place; let go away it goes home; a scene
// without its two retractors says so once.
#include <gtest/gtest.h>

#include "../support/ToolWorld.h"
#include "../support/ToolChainProbes.h"
#include "effects/ScaleTo.h"
#include "platform/components/MeshRenderer.h"
#include "tools/DragOpener.h"

namespace sw::testing {
namespace {

/// The opener below a small mouth, the first use's pointer to its right, two inactive
/// retractors in the mouth, the picker inactive off screen.
class OpenerTest : public ToolWorld {
 protected:
  // pickUp and openerTo add this same offset, so the argument of openerTo is the place meant for
  // the opener itself and not for the finger.
  static constexpr Vec3 kGrab{0.3f, 0.3f, 0};
  static constexpr Vec3 kFirstPointer{1.5f, 0.5f, 0};

  // Retractor 0 lies at x 0.5 and retractor 1 at x -0.5. Only the opener is given the depth, so a
  // test can tell whether z survives the way home.
  void build(int retractors = 2, float depth = 0) {
    pointer = &boxed("Pointer", kFirstPointer, nullptr, {0.6f, 0.6f, 1}, true, false);
    retracters = &object("Retracters");
    for (int k = 0; k < retractors; ++k) object("Retractor", {k == 0 ? 0.5f : -0.5f, 0, 0}, retracters, false);
    stars = &object("Stars", {}, nullptr, false);
    burst = &add<BurstProbe>(*stars);
    mouth = &object("Mouth");
    // The mouth starts at a fifth of its size, so that a test can catch it between 0.2 and 1 while
    // it grows.
    mouth->setLocalScale({0.2f, 0.2f, 1});
    sound(*mouth, "open");
    picker = &object("Picker", {8, -4}, nullptr, false);
    opener = &boxed("Opener", {0, -4.2f, depth}, nullptr, {1, 1.2f, 1});
    opener->setLocalScale({0.8f, 0.8f, 1});
    add<MeshRenderer>(*opener);
    picture = &sprite(*opener);
    hint = &add<ScaleTo>(*opener);
    tool = &add<DragOpener>(*opener, [this](DragOpener& o) {
      o.Pointer = pointer->ref();
      o.Retracters = retracters->ref();
      o.StarParticle = stars->ref();
      o.Mouth = mouth->ref();
      o.Picker = picker->ref();
    });
    // One step passes before a test reads the tool, which then already has count 1.
    steps(1);
  }
  // The press goes to where the opener is now, so this also works while it is travelling home.
  void pickUp() { press(opener->position() + kGrab); }
  void openerTo(Vec3 w) { dragTo(w + kGrab); }

  // These hold nothing until build() has run, so each test calls it first.
  GameObject *pointer, *retracters, *stars, *mouth, *picker, *opener;
  SpriteRenderer* picture = nullptr;
  BurstProbe* burst = nullptr;
  ScaleTo* hint = nullptr;
  DragOpener* tool = nullptr;
};

// Plays both uses in one go, because the second depends on what the first leaves behind: count 2,
// the mirrored picture and the pointer hidden.
TEST_F(OpenerTest, TwoUsesSetBothRetractorsThenTheMouthOpensAndThePickerComes) {
  build();
  EXPECT_EQ(tool->count, 1);
  pickUp();
  EXPECT_TRUE(pointer->activeSelf());
  EXPECT_FALSE(hint->enabled());
  // The turn to 90 degrees and the growth from 0.8 to 1 both have to fit in this time.
  seconds(0.3);
  EXPECT_NEAR(signedZDeg(*opener), 90, 1e-3f);
  EXPECT_NEAR(opener->localScale().x, 1, 1e-4f);

  // First use.
  openerTo(kFirstPointer);
  // The finger is still down here: reaching the pointer sets the retractor, not letting go.
  EXPECT_TRUE(tool->isDrag);
  EXPECT_TRUE(tool->iscollide);
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_TRUE(retracters->child(0).activeSelf());
  EXPECT_FALSE(retracters->child(1).activeSelf());
  expectNear(picture->scale, {-1, 1, 1}, "mirrored");
  // A drag well past the pointer. An opener that still followed would show x 4, one left at the
  // pointer x 1.5.
  openerTo({4, 2, 0});
  release();
  EXPECT_NEAR(opener->position().x, 0, 1e-4f) << "the latch: no follow, and no return of its own";
  // The way home takes 1 s and is cut in two halves, so that the press in between meets the opener
  // in motion.
  seconds(0.5);
  pickUp();
  EXPECT_FALSE(pointer->activeSelf()) << "a pick-up on its way home is ignored";
  release();
  seconds(0.5);
  expectNear(opener->position(), {0, DragOpener::kHome.y, 0}, "home after 1 s");
  EXPECT_EQ(tool->count, 2);
  EXPECT_FALSE(tool->iscollide);
  EXPECT_TRUE(tool->isDrag) << "until the next pick-up";
  EXPECT_TRUE(hint->enabled());

  // Second use: the other way round, with the pointer moved to the other side.
  pickUp();
  // The latch from the first use is cleared by the pick-up, not by the arrival at home.
  EXPECT_FALSE(tool->isDrag);
  expectNear(pointer->position(), DragOpener::kSecondPointer, "second pointer");
  EXPECT_TRUE(pointer->activeSelf());
  seconds(0.2);
  EXPECT_NEAR(signedZDeg(*opener), -90, 1e-3f);
  EXPECT_EQ(picture->scale.x, -1) << "still mirrored";
  openerTo(DragOpener::kSecondPointer);
  EXPECT_TRUE(retracters->child(1).activeSelf());
  EXPECT_FALSE(opener->getComponent<MeshRenderer>()->enabled()) << "the opener disappears";
  EXPECT_FALSE(mouth->getComponent<AudioSource>()->enabled());
  release();

  seconds(0.3);  // OpenSkin
  EXPECT_TRUE(mouth->getComponent<AudioSource>()->enabled()) << "the mouth's sound starts";
  seconds(1.4);
  // Checked 1.7 s after the release and again at 1.8 s, which brackets the callback: OpenSkin
  // comes within 0.3 s and onComplete 1.5 s after it.
  EXPECT_EQ(burst->starts, 0);
  EXPECT_FALSE(picker->activeSelf());
  seconds(0.1);  // onComplete, 1.5 s after OpenSkin
  EXPECT_EQ(burst->starts, 1);
  ASSERT_TRUE(picker->activeSelf()) << "the waiting picker is brought in";
  EXPECT_LT(mouth->localScale().x, 1) << "before the opening has finished growing";
  seconds(0.5);
  EXPECT_NEAR(retracters->child(0).position().x, DragOpener::kSpreadX, 1e-4f);
  EXPECT_NEAR(retracters->child(1).position().x, -DragOpener::kSpreadX, 1e-4f);
  expectNear(mouth->localScale(), {1, 1, 1}, "fully open");
  EXPECT_NEAR(opener->position().x, Camera::offStageX(engine, DragTool::kAsideX), 1e-4f);
  // The opener is destroyed during the next wait, after which the raw pointer must not be used;
  // the reference can still be asked.
  const ObjectRef openerRef = opener->ref();
  seconds(0.5);
  EXPECT_NEAR(picker->position().x, 0, 1e-4f);
  EXPECT_FALSE(openerRef.get()) << "destroyed when the picker is in place";
  EXPECT_EQ(burst->starts, 1);
  EXPECT_TRUE(errors().empty());
}

TEST_F(OpenerTest, APickerGrabbedBeforeItIsInPlaceStillSeesTheOpenerGo) {
  build();
  pickUp();
  openerTo(kFirstPointer);
  release();
  seconds(1);
  pickUp();
  openerTo(DragOpener::kSecondPointer);
  release();
  // The same 1.8 s as in the test above (0.3 + 1.4 + 0.1): the picker is active but its slide is
  // not over.
  seconds(1.8);
  ASSERT_TRUE(picker->activeSelf());
  ToolModel::takeFromTweens(*picker);  // what the picker's own pick-up does to its slide
  const float x = picker->position().x;
  const ObjectRef openerRef = opener->ref();
  // Longer than the 1 s in which the undisturbed picker arrives and the opener goes in the test
  // above would need, so a slide still running would show in x.
  seconds(1);
  EXPECT_EQ(picker->position().x, x) << "the finger has the picker, not the slide";
  EXPECT_FALSE(openerRef.get()) << "destroyed all the same";
  EXPECT_TRUE(errors().empty());
}

// The drag target has z 0 while the opener was built at z 0.5, so the final check fails if the way
// home takes its z from the finger or from a constant.
TEST_F(OpenerTest, LetGoAwayItTurnsBackAndGoesHomeKeepingItsDepth) {
  build(2, 0.5f);
  pickUp();
  openerTo({-4, 2, 0});
  release();
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_TRUE(hint->enabled());
  seconds(0.3);
  expectNear(opener->position(), {0, DragOpener::kHome.y, 0.5f}, "home at its own depth");
  EXPECT_NEAR(signedZDeg(*opener), 0, 1e-3f);
  EXPECT_EQ(tool->count, 1);
  EXPECT_FALSE(tool->isDrag);
}

TEST_F(OpenerTest, WithOneRetractorItNeverOpensAndSaysSoOnce) {
  build(1);
  // The second round repeats the same attempt, which shows that the message is not logged again
  // and that count does not creep up.
  for (int round = 0; round < 2; ++round) {
    pickUp();
    openerTo(kFirstPointer);
    release();
    seconds(1);
  }
  EXPECT_FALSE(tool->iscollide);
  EXPECT_EQ(tool->count, 1);
  EXPECT_FALSE(retracters->child(0).activeSelf());
  EXPECT_EQ(logCount("DragOpener on \"Opener\": Retracters has 1 child, 2 needed; the tool will not finish"), 1u);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace sw::testing
