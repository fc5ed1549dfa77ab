// The drill, rod, screw and screwdriver played with the finger as one bone-fixing chain: each
// tool serves its holder's children one use at a time with the pointer on the current child,
// hands over to the next tool after its last use, and the screwdriver ends the surgery. Let
// go away, each goes home; a scene short of children is reported once and never finishes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../support/ToolWorld.h"
#include "effects/ScaleTo.h"
#include "effects/moveTo.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Registry.h"
#include "tools/DragDrill.h"
#include "tools/DragRod.h"
#include "tools/DragScrew.h"
#include "tools/DragScrewDriver.h"

namespace sw::testing {
namespace {

// How many children each holder gets, in chain order: {1, 1, 2, 1} means one hole, one rod, two
// loose screws and one tight screw.
struct Sizes {
  int holes = 1, rods = 1, screws = 1, tight = 1;
};

// Builds the four tools with their holders and pointers, and offers the finger moves the tests are
// made of: pickUp() and bring() for single steps, use() for a complete hit. build() must run
// first, since it fills the object pointers below.
class BoneFixingTest : public ToolWorld {
 public:  // the case tables act on the fixture
  // Tools are pressed off their centre, so that one which jumped its centre to the finger would
  // miss the expected places. A tool follows at the finger's position minus this.
  static constexpr Vec3 kGrab{0.2f, 0.2f, 0};
  static constexpr Vec3 kBit{-1, 0.6f, 0};  // the drill's child 1, local
  static constexpr Vec3 kTip{0, 0.8f, 0};   // the screwdriver's child 0, local
  // 1.5 units apart at one height: x is -2.5, -1 and 0.5 for k = 0, 1 and 2. Holders stand at the
  // origin, so this is both the local and the world position.
  static Vec3 slot(int k) { return {-2.5f + 1.5f * static_cast<float>(k), 1.2f, 0}; }

  // `active` and `scale` go to the children; the holder itself is left as it is. Children are
  // named by index, as in "Hole0".
  GameObject& holder(const char* name, int n, bool active, float scale = 1) {
    GameObject& h = object(name);
    for (int k = 0; k < n; ++k) {
      GameObject& c = object(std::string(name) + std::to_string(k), slot(k), &h, active);
      c.setLocalScale({scale, scale, 1});
    }
    return h;
  }
  // All pointers begin at the same place above the slots (y 3 against 1.2), so a pointer that was
  // never moved cannot pass for one on its child.
  GameObject& pointerZone(const char* name) { return boxed(name, {0, 3, 0}, nullptr, {0.4f, 0.4f, 1}, true, false); }

  void build(Sizes s = {}) {
    // Holes begin at a fifth of their size and visible, as they grow to 1 when drilled; the rods
    // and screws begin hidden and are shown when placed.
    holes = &holder("Hole", s.holes, true, 0.2f);
    rods = &holder("Rod", s.rods, false);
    screws = &holder("Screw", s.screws, false);
    tight = &holder("Tight", s.tight, false);
    drillPointer = &pointerZone("DrillPointer");
    rodPointer = &pointerZone("RodPointer");
    screwPointer = &pointerZone("ScrewPointer");
    driverPointer = &pointerZone("DriverPointer");
    anim = &object("DriverAnim", {}, nullptr, false);
    retracter = &object("Retracter", {1, 0, 0});
    boneLayer = &object("BoneLayer", {-1, 0, 0});
    baloons = &object("Baloons", {}, nullptr, false);
    next = &object("Next", {}, nullptr, false);

    // Made first: at equal depth a later object takes the press, so a tool brought to the
    // drill's home is the one picked up.
    drillObj = &boxed("Drill", {0, -4.13f, 0}, nullptr, {1, 1, 1});
    add<MeshRenderer>(*drillObj);
    add<ScaleTo>(*drillObj);
    // Child order counts: the in-hand picture must be child 0 and the bit child 1, and the tests
    // look up the picture by that index.
    object("InHand", {}, drillObj, false);
    boxed("Bit", kBit, drillObj, {0.3f, 0.3f, 1});
    drill = &add<DragDrill>(*drillObj, [this](DragDrill& t) {
      t.Pointer = drillPointer->ref();
      t.Holes = holes->ref();
    });
    // The tools after the drill wait at x 8. They are made from the end of the chain backwards,
    // because each is given a reference to the one that follows it.
    driverObj = &boxed("Driver", {8, -3.89f, 0}, nullptr, {1, 1, 1}, true, false);
    add<MeshRenderer>(*driverObj);
    add<ScaleTo>(*driverObj);
    boxed("Tip", kTip, driverObj, {0.3f, 0.3f, 1});
    driver = &add<DragScrewDriver>(*driverObj, [this](DragScrewDriver& d) {
      d.Pointer = driverPointer->ref();
      // The same loose screws that the screw tool puts in. The tight ones lie at the same index
      // and position and replace them one for one.
      d.Screw = screws->ref();
      d.ScrewAfterTigt = tight->ref();
      d.ScrewDriverAnim = anim->ref();
      d.Retracter = retracter->ref();
      d.BoneLayer = boneLayer->ref();
      d.Baloons = baloons->ref();
      d.Next = next->ref();
    });

    screwObj = &boxed("ScrewTool", {8, -4.13f, 0}, nullptr, {1, 1, 1}, true, false);
    add<ScaleTo>(*screwObj);
    screw = &add<DragScrew>(*screwObj, [this](DragScrew& t) {
      t.Pointer = screwPointer->ref();
      t.Screw = screws->ref();
      t.ScrewDriver = driverObj->ref();
    });

    rodObj = &boxed("RodTool", {8, -4.13f, 0}, nullptr, {1, 1, 1}, true, false);
    add<ScaleTo>(*rodObj);
    rod = &add<DragRod>(*rodObj, [this](DragRod& t) {
      t.Pointer = rodPointer->ref();
      t.Rods = rods->ref();
      t.Screw = screwObj->ref();
    });

    // The drill was made before the rod tool existed, so this link is filled in last, before the
    // first step runs.
    drill->Rod = rodObj->ref();
    steps(1);
  }

  void pickUp(GameObject& tool) { press(tool.position() + kGrab); }
  /// Drags so that `part` (local offset from the tool, unrotated) lands on `at`.
  void bring(Vec3 part, Vec3 at) { dragTo(at - part + kGrab); }
  /// One full use: pick up, the pointer is on child k, the hit, the release.
  void use(GameObject& tool, GameObject& pointer, Vec3 part, int k) {
    pickUp(tool);
    // A failed ASSERT leaves only this helper; the calling test carries on, with the finger still
    // down.
    ASSERT_TRUE(pointer.activeSelf()) << tool.name() << " use " << k;
    expectNear(pointer.position(), slot(k), "pointer on the current child");
    // For the bit on slot 0, the finger goes to (-2.5 + 1 + 0.2, 1.2 - 0.6 + 0.2) = (-1.3, 0.8).
    // That puts the drill at (-1.5, 0.6) and its bit at (-2.5, 1.2).
    bring(part, slot(k));
    // The pointer goes out at the hit itself, so this is checked before the release, which would
    // hide it anyway.
    EXPECT_FALSE(pointer.activeSelf()) << tool.name() << " hit " << k;
    release();
  }
  /// The picture's size; its depth scale is left out, which the hint pulse flattens.
  static void expectSize(const GameObject& o, float f, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(o.localScale().x, f, 1e-4f);
    EXPECT_NEAR(o.localScale().y, f, 1e-4f);
  }
  // build() gives a MeshRenderer to the drill and the screwdriver only, so ask this of no other
  // tool.
  bool meshShown(const GameObject& o) const { return o.getComponent<MeshRenderer>()->enabled(); }
  bool hintOn(const GameObject& o) const { return o.getComponent<ScaleTo>()->enabled(); }

  GameObject *holes, *rods, *screws, *tight, *drillPointer, *rodPointer, *screwPointer, *driverPointer;
  GameObject *anim, *retracter, *boneLayer, *baloons, *next;
  GameObject *drillObj, *rodObj, *screwObj, *driverObj;
  DragDrill* drill = nullptr;
  DragRod* rod = nullptr;
  DragScrew* screw = nullptr;
  DragScrewDriver* driver = nullptr;
};

// The parameter is the number of children in every holder. The whole chain runs in one test
// because each tool starts from the state the one before it left.
class ChainTest : public BoneFixingTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChainTest, EachToolServesEveryChildOnceAndHandsOverAfterTheLast) {
  const int n = GetParam();
  {
    build({n, n, n, n});

    for (int k = 0; k < n; ++k) {
      use(*drillObj, *drillPointer, kBit, k);
      EXPECT_TRUE(drill->isCollide);
      // On the hit the drill leaves the finger for a fixed place by the hole: for slot 0 that is
      // (-1.25, 1.05).
      expectNear(drillObj->position(), slot(k) + Vec3{1.25f, -0.15f, 0}, "beside the hole");
      EXPECT_TRUE(drillObj->child(0).activeSelf()) << "in-hand picture while the hole grows";
      // About halfway through the growing, which is over by 2.1 s. The pick-up and release in
      // between must change neither the place nor the count.
      seconds(1);
      pickUp(*drillObj);
      EXPECT_FALSE(drillPointer->activeSelf()) << "a pick-up while the hole grows is ignored";
      release();
      expectNear(drillObj->position(), slot(k) + Vec3{1.25f, -0.15f, 0}, "a release while it grows is ignored");
      EXPECT_EQ(drill->count, k);
      seconds(1.1);
      expectNear(holes->child(k).localScale(), {1, 1, 1}, "the hole has opened");
      EXPECT_EQ(drill->count, k + 1) << "one count per hole";
      // Only a tool with children left goes home; after the last one it hands over instead, which
      // is checked below the loop.
      if (k + 1 < n) {
        seconds(0.2);
        expectNear(drillObj->position(), DragDrill::kHome, "home for the next hole");
        EXPECT_FALSE(drill->isCollide);
        EXPECT_TRUE(meshShown(*drillObj));
        EXPECT_FALSE(drillObj->child(0).activeSelf());
        EXPECT_TRUE(hintOn(*drillObj));
        EXPECT_FALSE(rodObj->activeSelf());
      }
    }
    ASSERT_TRUE(rodObj->activeSelf()) << "the rod tool comes after the last hole";
    // Taken while the drill still exists. The plain pointer must not be used once the object is
    // destroyed, whereas the reference then gives null.
    const ObjectRef drillRef = drillObj->ref();
    seconds(0.55);
    EXPECT_FALSE(drillRef.get()) << "the drill goes once out";
    EXPECT_NEAR(rodObj->position().x, 0, 1e-4f);

    for (int k = 0; k < n; ++k) {
      // Remembered so that the last sound is known to come from this use and not from an earlier
      // one.
      const size_t heard = audio.played().size();
      // An empty part means that the tool's own centre makes the hit, so the turn the rod has in
      // the hand does not shift the aim.
      use(*rodObj, *rodPointer, {}, k);
      EXPECT_TRUE(rods->child(k).activeSelf());
      ASSERT_GT(audio.played().size(), heard);
      EXPECT_EQ(audio.played().back().clip, DragRod::kPlacedSound) << "each rod in is heard";
      // The rod counts at the hit, unlike the drill, which counts only when its hole has opened.
      EXPECT_EQ(rod->count, k + 1);
      EXPECT_NEAR(rodObj->position().x, 0, 1e-4f);
      EXPECT_LT(rodObj->position().y, -5.5f) << "dropped below the screen at the hit";
      if (k + 1 < n) {
        seconds(0.75);
        expectNear(rodObj->position(), DragRod::kHome, "back for the next rod");
        EXPECT_NEAR(signedZDeg(*rodObj), 0, 1e-3f);
        EXPECT_FALSE(rod->isCollide);
        EXPECT_FALSE(screwObj->activeSelf());
      }
    }
    ASSERT_TRUE(screwObj->activeSelf());
    expectNear(rodObj->position(), DragRod::kHitAt, "the rod tool waits below while the screws come");
    const ObjectRef rodRef = rodObj->ref();
    seconds(0.55);
    EXPECT_FALSE(rodRef.get());
    EXPECT_NEAR(screwObj->position().x, 0, 1e-4f);

    for (int k = 0; k < n; ++k) {
      const size_t heard = audio.played().size();
      use(*screwObj, *screwPointer, {}, k);
      EXPECT_TRUE(screws->child(k).activeSelf()) << "the loose screw is shown";
      ASSERT_GT(audio.played().size(), heard);
      EXPECT_EQ(audio.played().back().clip, DragScrew::kPlacedSound) << "each screw in is heard";
      EXPECT_EQ(screw->count, k + 1);
      if (k + 1 < n) {
        seconds(0.75);
        expectNear(screwObj->position(), DragScrew::kHome, "back for the next screw");
        expectSize(*screwObj, 1, "normal size again");
        EXPECT_FALSE(driverObj->activeSelf());
      }
    }
    ASSERT_TRUE(driverObj->activeSelf());
    const ObjectRef screwRef = screwObj->ref();
    seconds(0.55);
    EXPECT_FALSE(screwRef.get());
    EXPECT_NEAR(driverObj->position().x, 0, 1e-4f);

    for (int k = 0; k < n; ++k) {
      // kTip is an unrotated offset. It holds here because the pick-up straightens the screwdriver
      // from its resting tilt of -25 degrees.
      use(*driverObj, *driverPointer, kTip, k);
      EXPECT_TRUE(anim->activeSelf());
      EXPECT_FALSE(meshShown(*driverObj));
      // The tool's own picture is hidden and a separate object takes its place at a fixed offset:
      // for slot 0 at (-3.45, 0.67).
      expectNear(anim->position(), slot(k) + Vec3{-0.95f, -0.53f, 0}, "working picture on the screw");
      EXPECT_EQ(driver->count, k + 1);
      EXPECT_FALSE(tight->child(k).activeSelf()) << "not tight before 3 s";
      // Just past the 3 s of tightening, when the loose screw is swapped for the tight one at the
      // same index.
      seconds(3.05);
      EXPECT_FALSE(anim->activeSelf());
      EXPECT_FALSE(screws->child(k).activeSelf()) << "the loose screw gives way";
      EXPECT_TRUE(tight->child(k).activeSelf()) << "to the tight one";
      if (k + 1 < n) {
        seconds(0.2);
        expectNear(driverObj->position(), DragScrewDriver::kHome, "back for the next screw");
        EXPECT_TRUE(meshShown(*driverObj));
        EXPECT_FALSE(driver->isCollide);
      }
    }
    EXPECT_FALSE(meshShown(*driverObj)) << "it slides out hidden";
    EXPECT_NEAR(signedZDeg(*driverObj), 3, 1e-3f);
    // About 0.05 s have passed since the tightening ended, so this stops near 1.95 s and the next
    // wait goes to about 2.05 s. The end of the slide must fall between the two.
    seconds(1.9);
    EXPECT_FALSE(baloons->activeSelf()) << "not before the slide is over";
    seconds(0.1);
    EXPECT_NEAR(boneLayer->position().x, -1 + 3.2f, 1e-3f);
    // The way out depends on the camera's view, so the expected x comes from the camera's helper
    // and not from a fixed number.
    EXPECT_NEAR(driverObj->position().x, Camera::offStageX(engine, DragScrewDriver::kOutX), 1e-3f);
    EXPECT_TRUE(baloons->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    seconds(0.35);
    EXPECT_LT(retracter->position().x, 1) << "moved back by 3.2, then out by 8";
    // References again, taken while all three objects still exist, as they are gone after the next
    // wait.
    const ObjectRef driverRef = driverObj->ref(), retracterRef = retracter->ref(), animRef = anim->ref();
    seconds(0.4);
    EXPECT_FALSE(driverRef.get());
    EXPECT_FALSE(retracterRef.get());
    EXPECT_FALSE(animRef.get());
    EXPECT_TRUE(boneLayer->activeSelf()) << "the bone layer stays";
    EXPECT_TRUE(errors().empty());
  }
}

// With one child the first use is also the last, so each tool hands over at once; with three there
// is a middle use and two returns home.
INSTANTIATE_TEST_SUITE_P(ChildrenPerHolder, ChainTest, ::testing::Values(1, 3));

// A tool placed at its home x and active, as if the tool before had brought it in.
void bringIn(GameObject& tool) {
  // Stands in for the slide that normally brings a tool in. The y from build() is kept, as the
  // screwdriver rests at -3.89 and the others at -4.13.
  tool.setActive(true);
  tool.setPosition({0, tool.position().y, 0});
}

using ToolSlot = GameObject* BoneFixingTest::*;
using CountOf = int (*)(const BoneFixingTest&);

// One row for each tool. The objects are named by pointers to members because the table is made
// before any fixture exists; the test resolves them on itself after build().
struct ToolCase {
  const char* name;
  ToolSlot tool, pointer;
  CountOf count;
  Vec3 home;
  float restZ;
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class ReturnTest : public BoneFixingTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ReturnTest, LetGoAwayTheToolGoesHomeWithItsRestingPose) {
  const ToolCase& c = GetParam();
  build({2, 2, 2, 2});
  GameObject& tool = *(this->*c.tool);
  GameObject& pointer = *(this->*c.pointer);
  bringIn(tool);
  pickUp(tool);
  EXPECT_TRUE(pointer.activeSelf());
  expectNear(pointer.position(), slot(0), "pointer on child 0");
  EXPECT_FALSE(hintOn(tool)) << "hint off in the hand";
  // 2.5 to the left of the nearest slot, so no part of a tool reaches a child and the release
  // counts as a miss.
  dragTo({-5, 2, 0});
  EXPECT_NEAR(tool.position().x, -5 - kGrab.x, 1e-3f) << "follows the finger";
  release();
  seconds(0.3);
  expectNear(tool.position(), c.home, "home");
  EXPECT_NEAR(signedZDeg(tool), c.restZ, 1e-3f);
  // The rod and the screw are held at 1.2, so for them this shows that the release undid the held
  // size.
  expectSize(tool, 1, "resting size");
  EXPECT_FALSE(pointer.activeSelf());
  EXPECT_TRUE(hintOn(tool));
  EXPECT_EQ(c.count(*this), 0);
  // Only the drill has a second picture for the hand, which has to be swapped back on the way
  // home.
  if (&tool == drillObj) {
    EXPECT_TRUE(meshShown(tool));
    EXPECT_FALSE(tool.child(0).activeSelf()) << "the in-hand picture goes";
  }
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ReturnTest,
    ::testing::Values(
        ToolCase{"Drill", &BoneFixingTest::drillObj, &BoneFixingTest::drillPointer,
                 [](const BoneFixingTest& t) { return t.drill->count; }, DragDrill::kHome, 0},
        ToolCase{"Rod", &BoneFixingTest::rodObj, &BoneFixingTest::rodPointer,
                 [](const BoneFixingTest& t) { return t.rod->count; }, DragRod::kHome, 0},
        ToolCase{"Screw", &BoneFixingTest::screwObj, &BoneFixingTest::screwPointer,
                 [](const BoneFixingTest& t) { return t.screw->count; }, DragScrew::kHome, 0},
        ToolCase{"ScrewDriver", &BoneFixingTest::driverObj, &BoneFixingTest::driverPointer,
                 [](const BoneFixingTest& t) { return t.driver->count; }, DragScrewDriver::kHome, -25}),
    [](const auto& info) { return std::string(info.param.name); });

// The pose a pick-up should give, with the angle the tool starts from. Only the screwdriver starts
// tilted, to show that it is straightened.
struct HeldCase {
  const char* name;
  ToolSlot tool;
  float startZ, heldZ;
  Vec3 heldScale;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldTest : public BoneFixingTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldTest, PickUpGivesTheHeldPose) {
  const HeldCase& c = GetParam();
  build({2, 2, 2, 2});
  GameObject& tool = *(this->*c.tool);
  bringIn(tool);
  tool.setLocalRotation(Quat::fromZDeg(c.startZ));
  // Smaller than any held size, so that a pick-up which sets the size is noticed. The
  // screwdriver's row expects 0.7 again: its pick-up turns it and leaves the size alone.
  tool.setLocalScale({0.7f, 0.7f, 1});
  pickUp(tool);
  EXPECT_NEAR(signedZDeg(tool), c.heldZ, 1e-3f);
  expectNear(tool.localScale(), c.heldScale, "held size");
  if (&tool == drillObj) {
    EXPECT_FALSE(meshShown(tool)) << "the in-hand picture replaces the drill's own";
    EXPECT_TRUE(tool.child(0).activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, HeldTest,
    ::testing::Values(HeldCase{"Drill", &BoneFixingTest::drillObj, 0, 0, {1, 1, 1}},
                      HeldCase{"Rod", &BoneFixingTest::rodObj, 0, 65, {1.2f, 1.2f, 1.2f}},
                      HeldCase{"Screw", &BoneFixingTest::screwObj, 0, 0, {1.2f, 1.2f, 1.2f}},
                      HeldCase{"ScrewDriverStraightened", &BoneFixingTest::driverObj, -25, 0, {0.7f, 0.7f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pointer's arrow bobs in world space; as the pointer goes on to the next hole the arrow
// must come with it, not stay pointing at the hole already drilled.
TEST_F(BoneFixingTest, ThePointersArrowComesToTheNextHoleWithThePointer) {
  build({2, 2, 2, 2});
  GameObject& arrow = object("Arrow", {0, 1, 0}, drillPointer);
  // The bob is started here, with the pointer still at its first place, so the arrow has a motion
  // running by the time the pointer moves on.
  add<moveTo>(arrow, [](moveTo& m) {
    m.yPos = 0.2f;
    m.time = 0.45f;
    m.MoveByFlagInLoop = true;
  });
  const Vec3 rest = arrow.localPosition();
  use(*drillObj, *drillPointer, kBit, 0);
  // The hole is open by 2.1 s; the rest is for the way home.
  seconds(2.3);  // the hole opens and the drill is home
  ASSERT_EQ(drill->count, 1);
  pickUp(*drillObj);
  expectNear(drillPointer->position(), slot(1), "the pointer on the second hole");
  // The slots are 1.5 apart, so an arrow left at the first hole would miss by far. The y check
  // below is looser, to leave room for the 0.2 bob.
  EXPECT_NEAR(arrow.position().x, slot(1).x + rest.x, 1e-3f) << "the arrow over the second hole";
  EXPECT_NEAR(arrow.position().y, slot(1).y + rest.y, 0.25f);
  release();
}

TEST_F(BoneFixingTest, AFingerHeldAfterAHitMovesNothingUntilPutDownAgain) {
  build({2, 2, 2, 2});
  pickUp(*drillObj);
  // Done by hand and not with use(), because the finger has to stay down after the hit.
  bring(kBit, slot(0));
  ASSERT_TRUE(drill->isCollide);
  dragTo({4, 2, 0});
  expectNear(drillObj->position(), slot(0) + Vec3{1.25f, -0.15f, 0}, "stays beside the hole");
  seconds(2.3);
  expectNear(drillObj->position(), DragDrill::kHome, "home by itself after the hole");
  // Still the same touch. The drill is home and ready again, but it must not jump to a finger that
  // never let go.
  dragTo({-4, 2, 0});
  expectNear(drillObj->position(), DragDrill::kHome, "the latch holds until the next pick-up");
  release();
  seconds(0.3);
  pickUp(*drillObj);
  EXPECT_FALSE(drill->isDrag);
  dragTo({-4, 2, 0});
  EXPECT_NEAR(drillObj->position().x, -4 - kGrab.x, 1e-3f) << "a new pick-up follows again";
  release();
  // The rod tool is about to be brought to the place where the drill rests, so the drill is taken
  // away first.
  engine.destroy(*drillObj);
  steps(1);

  bringIn(*rodObj);
  pickUp(*rodObj);
  bring({}, slot(0));
  ASSERT_EQ(rod->count, 1);
  release();
  // After a hit the tool is no longer in the hand, so the release must not start the way home: the
  // rod keeps its held size until it returns by itself.
  expectSize(*rodObj, DragRod::kHeldScale, "a release after the hit is ignored");
  EXPECT_NEAR(signedZDeg(*rodObj), 0, 1e-3f);
  seconds(0.75);
  // The two flags end at different times: `isCollide` when the tool is back home, `isDrag` only
  // when it is picked up again.
  ASSERT_FALSE(rod->isCollide);
  EXPECT_TRUE(rod->isDrag) << "until the next pick-up";
  pickUp(*rodObj);
  EXPECT_FALSE(rod->isDrag);
  expectNear(rodPointer->position(), slot(1), "pointer on the second rod");
  // Let go without any drag, which counts as a miss: the rod goes home and the second rod stays
  // hidden.
  release();
  seconds(0.3);
  expectNear(rodObj->position(), DragRod::kHome, "an untouched release returns it");
  EXPECT_EQ(rod->count, 1);
  EXPECT_FALSE(rods->child(1).activeSelf()) << "no second rod without a hit";
  EXPECT_TRUE(errors().empty());
}

// The tool that is used up, its pointer, and the tool that should follow it.
struct HandCase {
  const char* name;
  ToolSlot from, pointer, to;
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class HandOverTest : public BoneFixingTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(HandOverTest, ANextToolGrabbedWhileSlidingInStillSeesTheOldToolGo) {
  const HandCase& c = GetParam();
  // One child per holder, so a single use is already the last and brings in the next tool.
  build();
  GameObject& from = *(this->*c.from);
  GameObject& to = *(this->*c.to);
  bringIn(from);
  use(from, *(this->*c.pointer), {}, 0);
  ASSERT_TRUE(to.activeSelf());
  const ObjectRef fromRef = from.ref();
  // Partway through the slide, which is over after 0.55 s in the chain test.
  seconds(0.25);
  pickUp(to);
  // Read after the grab, so it is the place where the finger stopped the slide.
  const float x = to.position().x;
  // 0.75 s in all, past the slide's normal end. Grabbing the new tool stops its slide, yet the
  // removal of the old one must still happen.
  seconds(0.5);
  EXPECT_NEAR(to.position().x, x, 1e-4f) << "the finger has it, not the slide";
  EXPECT_FALSE(fromRef.get()) << "the old tool is gone all the same";
  release();
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Chain, HandOverTest,
    ::testing::Values(HandCase{"RodToScrew", &BoneFixingTest::rodObj, &BoneFixingTest::rodPointer,
                               &BoneFixingTest::screwObj},
                      HandCase{"ScrewToScrewDriver", &BoneFixingTest::screwObj, &BoneFixingTest::screwPointer,
                               &BoneFixingTest::driverObj}),
    [](const auto& info) { return std::string(info.param.name); });

// A scene with too few children in one holder: the tool affected, the object that must stay
// hidden, and the exact log line expected.
struct ShortCase {
  const char* name;
  Sizes sizes;
  ToolSlot tool, pointer;
  Vec3 part;
  CountOf count;
  ToolSlot shownAtEnd;
  const char* line;
};

void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

class ShortSceneTest : public BoneFixingTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShortSceneTest, NeverFinishesAndSaysSoOnce) {
  const ShortCase& c = GetParam();
  build(c.sizes);
  GameObject& tool = *(this->*c.tool);
  GameObject& pointer = *(this->*c.pointer);
  bringIn(tool);
  // Tried three times, so that a line logged on every attempt would give a count of 3 instead of
  // 1.
  for (int round = 0; round < 3; ++round) {
    pickUp(tool);
    // Both places where a hit could happen are tried: wherever the pointer is, then slot 0, which
    // can be aimed at even when the holder is empty.
    bring(c.part, pointer.position());
    bring(c.part, slot(0));
    release();
    // Longer than the longest wait in the chain, the 3 s of tightening, so a late effect would
    // show up too.
    seconds(3.5);
  }
  EXPECT_EQ(c.count(*this), 0);
  EXPECT_FALSE((this->*c.shownAtEnd)->activeSelf()) << "what comes after is never shown";
  EXPECT_TRUE(tool.activeSelf());
  EXPECT_EQ(logCount(c.line), 1u);
  EXPECT_TRUE(errors().empty());
}

// In the last row the holder is not empty but one short: 1 tight screw for 2 loose ones. Even the
// first screw, which has its tight partner, is then refused, so the count stays 0.
INSTANTIATE_TEST_SUITE_P(
    Scenes, ShortSceneTest,
    ::testing::Values(
        ShortCase{"NoHoles", {0, 1, 1, 1}, &BoneFixingTest::drillObj, &BoneFixingTest::drillPointer,
                  BoneFixingTest::kBit, [](const BoneFixingTest& t) { return t.drill->count; },
                  &BoneFixingTest::rodObj,
                  "DragDrill on \"Drill\": Holes has 0 children, 1 needed; the tool will not finish"},
        ShortCase{"NoRods", {1, 0, 1, 1}, &BoneFixingTest::rodObj, &BoneFixingTest::rodPointer, {},
                  [](const BoneFixingTest& t) { return t.rod->count; }, &BoneFixingTest::screwObj,
                  "DragRod on \"RodTool\": Rods has 0 children, 1 needed; the tool will not finish"},
        ShortCase{"NoScrews", {1, 1, 0, 1}, &BoneFixingTest::screwObj, &BoneFixingTest::screwPointer, {},
                  [](const BoneFixingTest& t) { return t.screw->count; }, &BoneFixingTest::driverObj,
                  "DragScrew on \"ScrewTool\": Screw has 0 children, 1 needed; the tool will not finish"},
        ShortCase{"FewerTightScrews", {1, 1, 2, 1}, &BoneFixingTest::driverObj, &BoneFixingTest::driverPointer,
                  BoneFixingTest::kTip, [](const BoneFixingTest& t) { return t.driver->count; },
                  &BoneFixingTest::next,
                  "DragScrewDriver on \"Driver\": ScrewAfterTigt has 1 child, 2 needed; the tool will not finish"}),
    [](const auto& info) { return std::string(info.param.name); });

// The pointer reference read from scene data lands on the tool the scene names.
TEST_F(BoneFixingTest, APointerReadFromSceneDataLandsOnTheTool) {
  build();
  // Different from the pointers build() set, so a read that did nothing would be noticed when the
  // field is written back.
  GameObject& other = object("OtherPointer");
  SceneIds ids(engine);
  ids.ids["p"] = other.ref();
  for (const char* name : {"DragDrill", "DragRod", "DragScrew", "DragScrewDriver"}) {
    SCOPED_TRACE(name);
    const ClassInfo* info = Registry::instance().find(name);
    ASSERT_NE(info, nullptr);
    GameObject* objects[] = {drillObj, rodObj, screwObj, driverObj};
    Component* tool = nullptr;
    // Each class sits on one of the four objects, so the search by class name finds the component
    // whichever tool carries it.
    for (GameObject* o : objects)
      if (Component* comp = o->getComponent(name)) tool = comp;
    ASSERT_NE(tool, nullptr);
    info->field("Pointer")->read(*tool, nlohmann::json{{"ref", "p"}}, ids);
    // Tools start at 0, so reading 2 and writing it back shows that the value reached this
    // component.
    info->field("count")->read(*tool, 2, ids);
    EXPECT_EQ(info->field("Pointer")->write(*tool), FieldTraits<ObjectRef>::write(other.ref()));
    EXPECT_EQ(info->field("count")->write(*tool), 2);
  }
}

}  // namespace
}  // namespace sw::testing
