// The dressing and cooling tools played with the finger: the bandage strip, the two-piece
// bandage, the two ice bags and the ice cube, each finished, let go away from its target,
// picked up again mid-way, and put in a scene that lacks what it counts.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../support/ToolWorld.h"
#include "../support/ToolChainProbes.h"
#include "effects/ScaleTo.h"
#include "effects/ScaleUpDown.h"
#include "platform/components/MeshRenderer.h"
#include "tools/DragBandage.h"
#include "tools/DragIceBag.h"
#include "tools/DragIceBagM.h"
#include "tools/GermLaser.h"
#include "tools/DragSBandage.h"
#include "tools/IceCubeScript.h"

namespace sw::testing {
namespace {

// Builds small scenes in which a finger presses, drags and releases one tool, then checks what the
// tool did to its targets, its pointer and whatever it hands over to. Each fixture below adds the
// scene for one tool or pair of tools, runs a step so that components start, and leaves the
// gestures to the tests. A drag event is the unit of progress, so the tests count events and
// compare scales, fills and alphas with that count. Objects that a tool may destroy are watched
// through an ObjectRef, which turns false, while the raw pointers in the fixtures are only good as
// long as their objects live.
class DressingWorld : public ToolWorld {
 protected:
  // The tool: a unit box with its picture, sound and the pulse hint the scenes give it.
  GameObject& makeTool(const char* name, Vec3 home) {
    GameObject& t = boxed(name, home);
    // DragSBandage hides itself by switching this renderer off while the object lives on, so the
    // tests need it present to see that.
    add<MeshRenderer>(t);
    sound(t, "cool");
    return t;
  }
  // Kept apart from makeTool because the any-order ice bag uses a ScaleTo as its hint and must not
  // get this one as well.
  void pulse(GameObject& t) {
    add<ScaleUpDown>(t, [](ScaleUpDown& s) {
      s.xScale = 1.2f;
      s.yScale = 1.2f;
      s.time = 0.5f;
    });
  }
  // The object starts inactive and the probe is handed back through the reference, so a test can
  // compare `starts` with 0 before the end and 1 after it.
  GameObject& burstObject(const char* name, BurstProbe*& probe) {
    GameObject& o = object(name, {}, nullptr, false);
    probe = &add<BurstProbe>(o);
    return o;
  }
  /// The finger takes the tool at its centre and puts it on `w`.
  void carryTo(GameObject& t, Vec3 w) {
    // Grabbing at the tool's own position leaves no offset between finger and tool, so the tool's
    // centre ends up on `w`.
    press(t.position());
    // This move is itself one drag event over the target. A following hold(n) therefore makes n +
    // 1 rub steps: carryTo and then hold(9) gives 10.
    dragTo(w);
  }
  // The tools turn the rubbing sound on and off through the AudioSource's enabled flag, so that
  // flag is what tells rubbing from merely holding.
  bool soundOn(GameObject& t) { return t.getComponent<AudioSource>()->enabled(); }

  BurstProbe* burst = nullptr;
};

// --- DragBandage -------------------------------------------------------------------------

class BandageWorld : public DressingWorld {
 protected:
  void SetUp() override {
    DressingWorld::SetUp();
    pointer = &boxed("Pointer", {0, 2, 0}, nullptr, {1, 1, 1}, true, false);
    applied = &object("BandageApply", {0, 1, 0}, nullptr, false);
    // Starts at x = 6 but already at y = 1, so a slide that wrongly touched y would show up
    // against the expected (0, 1).
    small = &object("SmallBandage", {6, 1, 0}, nullptr, false);
    particles = &burstObject("Particles", burst);
    tool = &makeTool("Bandage", DragBandage::kHome);
    pulse(*tool);
    bandage = &add<DragBandage>(*tool, [&](DragBandage& b) {
      b.Pointer = pointer->ref();
      b.BandageApply = applied->ref();
      b.SmallBandage = small->ref();
      b.Particles = particles->ref();
    });
    // The references are set in the callback above, and this step lets the component start with
    // them before a test presses anything.
    steps(1);
  }
  GameObject *pointer, *applied, *small, *particles, *tool;
  DragBandage* bandage;
};

// The order matters: the first stop at (4, 0) proves that dragging alone lays nothing, and the
// second, on the pointer at (0, 2), must finish within that single drag event. The slide of the
// small bandage then has 0.6 seconds to bring x from 6 to 0.
TEST_F(BandageWorld, OnItsPointerItLaysTheSmallBandageOnceAndIsGone) {
  // Taken before the drag because both objects are destroyed by it; afterwards `tool` and
  // `pointer` must not be dereferenced.
  const ObjectRef self = tool->ref(), target = pointer->ref();
  press(tool->position());
  EXPECT_TRUE(pointer->activeSelf()) << "held, the pointer shows";
  dragTo({4, 0, 0});
  EXPECT_FALSE(small->activeSelf()) << "away from the pointer nothing happens";
  dragTo({0, 2, 0});
  EXPECT_FALSE(self) << "the strip is used up";
  EXPECT_FALSE(target);
  EXPECT_TRUE(applied->activeSelf());
  EXPECT_TRUE(small->activeSelf());
  EXPECT_EQ(burst->starts, 1);
  seconds(0.6);
  EXPECT_NEAR(small->position().x, 0, 1e-4f) << "slid into place";
  EXPECT_NEAR(small->position().y, 1, 1e-4f) << "only x moves";
  // The finger is still down although its tool no longer exists, so this checks that lifting it
  // neither fails nor starts the burst again.
  release();
  EXPECT_EQ(burst->starts, 1);
  EXPECT_TRUE(errors().empty());
}

TEST_F(BandageWorld, PickedUpItTurnsUpright) {
  // 79 degrees is the angle at which this tool rests at home, so the turn is tested from the pose
  // a player would pick it up in.
  tool->setRotation(Quat::fromEulerDeg({0, 0, 79}));
  press(tool->position());
  seconds(0.4);
  EXPECT_NEAR(signedZDeg(*tool), 0, 1e-3f);
}

// --- DragSBandage -----------------------------------------------------------------------

class TwoPieceWorld : public DressingWorld {
 protected:
  // Spots become children of the pointer and pieces children of `applied`, and the tool works by
  // child index, so the order of creation matters. Pieces start hidden. The tests expect pieces 1
  // and 2 to be laid and piece 0 to stay untouched, so two pieces need at least three children.
  void build(std::vector<Vec3> spots, int pieces) {
    pointer = &object("Pointer", {}, nullptr, false);
    for (Vec3 at : spots) {
      GameObject& s = boxed("Spot", at, pointer, {0.5f, 0.5f, 1});
      add<MeshRenderer>(s);
    }
    applied = &object("BandageApply");
    for (int i = 0; i < pieces; ++i) object("Piece", {}, applied, false);
    next = &object("Next", {}, nullptr, false);
    balloons = &burstObject("Baloons", burst);
    tool = &makeTool("Strip", DragSBandage::kHome);
    pulse(*tool);
    strip = &add<DragSBandage>(*tool, [&](DragSBandage& b) {
      b.Pointer = pointer->ref();
      b.BandageApply = applied->ref();
      b.Baloons = balloons->ref();
      b.Next = next->ref();
    });
    steps(1);
  }
  // A spot is used up by disabling its collider, not by hiding it. Call this only while the
  // pointer lives: laying the second piece destroys it together with its spots.
  bool spotUsed(int j) { return !pointer->child(j).getComponent<BoxCollider>()->enabled(); }

  GameObject *pointer, *applied, *next, *balloons, *tool;
  DragSBandage* strip;
};

// Follows count and isDrag through two drags. Laying piece 1 sets count to 1 and isDrag to true,
// which blocks the second spot until the finger lets go and takes the tool again. The new pick-up
// clears isDrag but keeps count, so the next free spot lays piece 2 and starts the end.
TEST_F(TwoPieceWorld, FirstSpotSendsItHomeLatchedAndTheNextPickUpLaysTheSecond) {
  build({{-3, 2, 0}, {3, 2, 0}}, 3);
  carryTo(*tool, {-3, 2, 0});
  EXPECT_TRUE(spotUsed(0));
  EXPECT_FALSE(spotUsed(1));
  EXPECT_EQ(activeChildIndices(*applied), std::vector<int>{1});
  EXPECT_EQ(strip->count, 1);
  EXPECT_TRUE(strip->isDrag);
  EXPECT_FALSE(pointer->activeSelf());
  dragTo({3, 2, 0});
  EXPECT_FALSE(spotUsed(1)) << "latched: the rest of this drag does nothing";
  release();
  seconds(0.5);
  expectNear(tool->position(), DragSBandage::kHome, "home after the first piece");

  carryTo(*tool, {-3, 2, 0});
  EXPECT_EQ(strip->count, 1) << "the used spot no longer counts";
  EXPECT_FALSE(strip->isDrag) << "the pick-up re-armed it";
  // Taken before the drag that destroys the pointer, since spotUsed and `pointer` can't be used
  // after it.
  const ObjectRef spots = pointer->ref();
  dragTo({3, 2, 0});
  EXPECT_FALSE(spots) << "the pointer goes with the last piece";
  EXPECT_EQ(activeChildIndices(*applied), (std::vector<int>{1, 2}));
  EXPECT_FALSE(tool->getComponent<MeshRenderer>()->enabled()) << "hidden while it leaves";
  EXPECT_FALSE(next->activeSelf());
  const ObjectRef self = tool->ref();
  // The hand-over is delayed: right after the second piece Next is still hidden, and within 1.1
  // seconds it shows, the burst starts and the strip is destroyed.
  seconds(1.1);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_EQ(burst->starts, 1);
  EXPECT_FALSE(self);
  EXPECT_TRUE(errors().empty());
}

struct OverlapCase {
  const char* name;
  std::vector<Vec3> spots;  // all under the tool at (0, 2)
  int pieces;
};
// GoogleTest finds this by overload and prints the case name in a failure message instead of the
// raw bytes of the struct.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

// The spot centres lie within 0.3 of the tool's centre, inside its half width of 0.5, so one event
// touches them together. ThreeSpots gets four pieces so that a third piece laid by mistake would
// have a child, index 3, to appear as.
const OverlapCase kOverlaps[] = {
    {"TwoSpots", {{-0.3f, 2, 0}, {0.3f, 2, 0}}, 3},
    {"ThreeSpots", {{-0.3f, 2, 0}, {0.3f, 2, 0}, {0, 2.2f, 0}}, 4},
};

class TwoPieceOverlap : public TwoPieceWorld, public ::testing::WithParamInterface<OverlapCase> {};

// With separate spots the latch stops a second piece in the same drag. Here the spots are met
// within one event, and both pieces are expected from it, so the latch only holds back later
// events.
TEST_P(TwoPieceOverlap, SpotsUnderTheToolAtOnceFinishItOnceInOneEvent) {
  build(GetParam().spots, GetParam().pieces);
  carryTo(*tool, {0, 2, 0});
  EXPECT_EQ(activeChildIndices(*applied), (std::vector<int>{1, 2})) << "two pieces, never a third";
  // The strip still exists during its delayed exit, so its position can be read and it can be
  // grabbed; the later burst count of 1 shows that this did not restart the end.
  press(tool->position());  // a grab while it leaves changes nothing
  dragTo({0, 2, 0});
  release();
  seconds(1.1);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_EQ(burst->starts, 1) << "the end runs once";
  EXPECT_TRUE(errors().empty());
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// free of spaces and punctuation, so keep `name` a plain identifier.
INSTANTIATE_TEST_SUITE_P(Overlaps, TwoPieceOverlap, ::testing::ValuesIn(kOverlaps),
                         [](const ::testing::TestParamInfo<OverlapCase>& i) { return std::string(i.param.name); });

// --- DragIceBag and DragIceBagM --------------------------------------------------------------

const Vec3 kSwellingAt[] = {{-4, 1, 0}, {0, 2, 0}, {4, 1, 0}, {0.6f, 1, 0}};
// Where the bag covers swellings 1 and 3 together, and no other.
constexpr Vec3 kOverOneAndThree{0.3f, 1.5f, 0};

class IceWorld : public DressingWorld {
 protected:
  // Starting scale 0.255 for the ordered bag: 26 rub steps, then one event removes it. 0.4225
  // for the other: 5 rub steps, then one event removes it. Both stay clear of float ties.
  void build(bool ordered, int swellings, int pointers, float startScale, bool withBar = true) {
    bumps = &object("Bumps");
    for (int i = 0; i < swellings; ++i) {
      // Swelling i and pointer i share a position and an index, because the bags pair them by
      // child index.
      GameObject& s = boxed("Bump", kSwellingAt[i], bumps, {0.8f, 0.8f, 1});
      s.setLocalScale({startScale, startScale, 1});
    }
    ptrs = &object("Pointers", {}, nullptr, false);
    for (int i = 0; i < pointers; ++i) {
      // The ordered bag starts with only pointer 0 active, so that a test can see it reveal the
      // next one; for the any-order bag each pointer starts active. The parent is inactive in both
      // cases and shows while the bag is held.
      GameObject& p = object("BumpPointer", kSwellingAt[i], ptrs, !ordered || i == 0);
      add<MeshRenderer>(p);
    }
    lazer = &object("Lazer", {8, -3, 0}, nullptr, false);
    stars = &burstObject("Particles", burst);
    pbar = &object("Pbar", {0, 3.5f, 0}, nullptr, false);
    if (withBar) {
      fill = &object("Fill", {}, pbar);
      // Half full on purpose: a bar that began at 0 could not show that the start empties it.
      fill->setLocalScale({1, 0.5f, 1});
    }
    if (ordered) {
      tool = &makeTool("IceBag", DragIceBag::kHome);
      pulse(*tool);
      bag = &add<DragIceBag>(*tool, [&](DragIceBag& b) {
        b.bumps = bumps->ref();
        b.bumsPointers = ptrs->ref();
        b.Lazer = lazer->ref();
        b.Particles = stars->ref();
        b.Pbar = pbar->ref();
      });
    } else {
      tool = &makeTool("IceBagM", DragIceBagM::kHome);
      hint = &add<ScaleTo>(*tool);
      // The bar is not handed to this bag, and its hint is the ScaleTo added above, which it
      // disables on pick-up.
      bagM = &add<DragIceBagM>(*tool, [&](DragIceBagM& b) {
        b.bumps = bumps->ref();
        b.bumsPointers = ptrs->ref();
        b.StarParticles = stars->ref();
        b.Lazer = lazer->ref();
      });
    }
    steps(1);
  }
  // build() sets exactly one of `bag` and `bagM`, so a null `bag` means the any-order one is in
  // play. Calling this before build() would dereference null.
  int count() { return bag ? bag->count : bagM->count; }
  bool done() { return bag ? bag->isDone : bagM->isDone; }
  float scaleOf(int i) { return bumps->child(i).localScale().x; }

  GameObject *bumps, *ptrs, *lazer, *stars, *pbar, *fill = nullptr, *tool;
  DragIceBag* bag = nullptr;
  DragIceBagM* bagM = nullptr;
  ScaleTo* hint = nullptr;
};

// Each event takes 0.01 off the scale and adds 0.01 to the bar. From 0.255, the dragTo and 25 held
// events make 26 steps: the scale reaches -0.005 and the bar 0.26 while the count stays 0. The
// 27th event finds the scale below zero, removes the swelling, raises the count and empties the
// bar.
TEST_F(IceWorld, OrderedBagCoolsOnlyTheCurrentSwellingWithTheBar) {
  build(true, 3, 3, 0.255f);
  EXPECT_EQ(fill->localScale(), (Vec3{1, 0, 0})) << "the start empties the bar";
  carryTo(*tool, kSwellingAt[1]);
  EXPECT_TRUE(pbar->activeSelf());
  // Compared exactly, not nearly: the swelling must not have been written to at all while it waits
  // for its turn.
  EXPECT_EQ(scaleOf(1), 0.255f) << "swelling 1 waits for swelling 0";
  EXPECT_FALSE(soundOn(*tool));

  dragTo(kSwellingAt[0]);
  EXPECT_TRUE(soundOn(*tool));
  hold(25);
  EXPECT_NEAR(scaleOf(0), -0.005f, 1e-4f) << "26 rub steps";
  EXPECT_NEAR(fill->localScale().y, 0.26f, 1e-4f);
  EXPECT_EQ(count(), 0);
  hold(1);
  EXPECT_FALSE(bumps->child(0).activeSelf());
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(fill->localScale(), (Vec3{1, 0, 0})) << "a new swelling, an empty bar";
  EXPECT_FALSE(ptrs->child(0).getComponent<MeshRenderer>()->enabled());
  // Pointer 0 stays active and only its renderer goes off, which is why it is still listed beside
  // pointer 1.
  EXPECT_EQ(activeChildIndices(*ptrs), (std::vector<int>{0, 1})) << "the next pointer shows";
  EXPECT_TRUE(errors().empty());
}

// Each event takes 0.005 off both covered swellings. Five steps bring 0.4225 to 0.3975, and the
// sixth event, the last of hold(5), removes them together, so the count jumps from 0 to 2. The
// uncovered swellings must keep their exact starting scale.
TEST_F(IceWorld, AnyOrderBagCoolsEverySwellingUnderItInTheSameEvent) {
  build(false, 4, 4, 0.4225f);
  press(tool->position());
  EXPECT_FALSE(hint->enabled()) << "hint off by disabling its ScaleTo";
  dragTo(kOverOneAndThree);
  EXPECT_NEAR(scaleOf(1), 0.4175f, 1e-5f);
  EXPECT_NEAR(scaleOf(3), 0.4175f, 1e-5f);
  EXPECT_EQ(scaleOf(0), 0.4225f);
  EXPECT_EQ(scaleOf(2), 0.4225f);
  hold(5);
  EXPECT_EQ(activeChildIndices(*bumps), (std::vector<int>{0, 2}));
  EXPECT_EQ(count(), 2);
  EXPECT_FALSE(ptrs->child(1).getComponent<MeshRenderer>()->enabled());
  EXPECT_FALSE(ptrs->child(3).getComponent<MeshRenderer>()->enabled());
  EXPECT_TRUE(ptrs->child(0).getComponent<MeshRenderer>()->enabled());
  release();
  EXPECT_TRUE(hint->enabled());
}

struct FinishCase {
  const char* name;
  bool ordered;
  int swellings;
  float startScale;
  int eventsEach;  // drag events that remove one swelling from its start
  bool burstAtEnd;  // false: at the finish (stars restarted), true: at "onComplete"
  std::vector<Vec3> stops;  // where the bag rubs, in turn
};
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

// eventsEach follows from startScale and the bag's step: 27 for 0.255 and 6 for 0.4225, so change
// them together. The stops for IceBag must go in child order, while those for IceBagM are shuffled
// to show that order doesn't matter there.
const FinishCase kFinishes[] = {
    {"IceBag", true, 3, 0.255f, 27, true, {kSwellingAt[0], kSwellingAt[1], kSwellingAt[2]}},
    {"IceBagM", false, 3, 0.4225f, 6, false, {kSwellingAt[2], kSwellingAt[0], kSwellingAt[1]}},
    // The third and a fourth swelling go in the same event: the end still runs once.
    {"IceBagMEndingOnTwoAtOnce", false, 4, 0.4225f, 6, false, {kSwellingAt[0], kSwellingAt[2], kOverOneAndThree}},
};

class IceFinish : public IceWorld, public ::testing::WithParamInterface<FinishCase> {};

// Checks the end in two stages. At the finish the pointers are destroyed, the sound stops and the
// lazer shows; after the exit the bag and the swellings are destroyed too and the lazer has
// reached its home x. The burst belongs to the first stage for one bag and to the second for the
// other, but its total must be 1.
TEST_P(IceFinish, ThreeSwellingsHandOverToTheNextToolOnce) {
  const FinishCase& c = GetParam();
  build(c.ordered, c.swellings, c.swellings, c.startScale);
  const ObjectRef self = tool->ref(), all = bumps->ref(), pointers = ptrs->ref();
  press(tool->position());
  for (Vec3 at : c.stops) {
    dragTo(at);
    // The dragTo above already spent one event on this swelling, so one fewer is held.
    hold(c.eventsEach - 1);
  }
  EXPECT_TRUE(done());
  EXPECT_FALSE(pointers);
  EXPECT_FALSE(soundOn(*tool));
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_TRUE(lazer->activeSelf());
  EXPECT_EQ(burst->starts, c.burstAtEnd ? 0 : 1);
  // More rubbing, a grab and a release while it leaves change nothing.
  hold(c.eventsEach);
  release();
  // The bag is still on its way out here, so it can be grabbed; it must not go home or repeat the
  // hand-over because of that.
  press(tool->position());
  release();
  seconds(1.1);
  EXPECT_NEAR(lazer->position().x, GermLaser::kHome.x, 1e-4f);
  EXPECT_FALSE(self) << "the bag left and was destroyed";
  EXPECT_FALSE(all);
  EXPECT_EQ(burst->starts, 1);
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Bags, IceFinish, ::testing::ValuesIn(kFinishes),
                         [](const ::testing::TestParamInfo<FinishCase>& i) { return std::string(i.param.name); });

// The carry and nine held events give 10 steps, a fill of 0.1. The second pick-up goes to a place
// without swellings, so the 0.1 found there is what was kept and not newly rubbed.
TEST_F(IceWorld, OrderedBagLetGoMidRubHidesTheBarAndKeepsTheFill) {
  build(true, 3, 3, 0.255f);
  carryTo(*tool, kSwellingAt[0]);
  hold(9);
  release();
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_FALSE(ptrs->activeSelf());
  EXPECT_FALSE(soundOn(*tool));
  carryTo(*tool, {5, -2, 0});
  EXPECT_TRUE(pbar->activeSelf());
  EXPECT_NEAR(fill->localScale().y, 0.1f, 1e-4f);
}

// --- the release away, every tool that goes home by a tween ----------------------------------

// A tool and its pointer (shown while held).
struct Built {
  GameObject* tool;
  GameObject* pointer;
};

// `build` makes the least scene a release needs, and `restZ` is the z angle in degrees the tool
// should have once home. The builders give no rotation, so that angle has to come from the tool
// itself.
struct HomeCase {
  const char* name;
  std::function<Built(DressingWorld&)> build;
  Vec3 home;
  float restZ;
};
void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

// The free builders can't reach makeTool, which is protected, so these tools have no picture,
// sound or pulse. The empty error log in LetGoAway thus also covers tools without them.
Built bandageTool(DressingWorld& w) {
  GameObject& t = w.boxed("Bandage", DragBandage::kHome);
  GameObject& p = w.boxed("Pointer", {0, 2, 0}, nullptr, {1, 1, 1}, true, false);
  w.add<DragBandage>(t, [&](DragBandage& b) { b.Pointer = p.ref(); });
  return {&t, &p};
}
Built stripTool(DressingWorld& w) {
  GameObject& t = w.boxed("Strip", DragSBandage::kHome);
  GameObject& p = w.object("Pointer", {}, nullptr, false);
  w.boxed("Spot", {-3, 2, 0}, &p);
  w.boxed("Spot", {3, 2, 0}, &p);
  w.add<DragSBandage>(t, [&](DragSBandage& b) { b.Pointer = p.ref(); });
  return {&t, &p};
}
template <class Bag>
Built bagTool(DressingWorld& w) {
  GameObject& t = w.boxed("Bag", Bag::kHome);
  GameObject& p = w.object("Pointers", {}, nullptr, false);
  GameObject& bar = w.object("Pbar", {}, nullptr, false);
  w.object("Fill", {}, &bar);
  w.add<Bag>(t, [&](Bag& b) {
    b.bumsPointers = p.ref();
    // DragIceBagM has no Pbar member, and the requires test drops this assignment for it so that
    // one template serves both bags.
    if constexpr (requires { b.Pbar; }) b.Pbar = bar.ref();
  });
  return {&t, &p};
}

const HomeCase kHomes[] = {
    {"DragBandage", bandageTool, DragBandage::kHome, 79},
    {"DragSBandage", stripTool, DragSBandage::kHome, 0},
    {"DragIceBag", bagTool<DragIceBag>, DragIceBag::kHome, -32},
    {"DragIceBagM", bagTool<DragIceBagM>, DragIceBagM::kHome, -32},
};

class LetGoAway : public DressingWorld, public ::testing::WithParamInterface<HomeCase> {};

// (5, 1) is clear of the bandage's pointer and the strip's spots, so nothing is laid and the
// release takes the way home. Half a second must be enough for the tween to restore both place and
// angle.
TEST_P(LetGoAway, ItGoesHomeInItsRestPoseWithItsPointerHidden) {
  const Built b = GetParam().build(*this);
  GameObject& t = *b.tool;
  GameObject& pointer = *b.pointer;
  steps(1);
  press(t.position());
  EXPECT_TRUE(pointer.activeSelf());
  dragTo({5, 1, 0});
  expectNear(t.position(), {5, 1, 0}, "it follows the finger");
  release();
  EXPECT_FALSE(pointer.activeSelf());
  seconds(0.5);
  expectNear(t.position(), GetParam().home, "home");
  EXPECT_NEAR(signedZDeg(t), GetParam().restZ, 1e-3f);
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Tools, LetGoAway, ::testing::ValuesIn(kHomes),
                         [](const ::testing::TestParamInfo<HomeCase>& i) { return std::string(i.param.name); });

// --- IceCubeScript ---------------------------------------------------------------------------

class IceCubeWorld : public DressingWorld {
 protected:
  void build(bool withFill = true) {
    // Built with its box collider off, so that the first test can see the start switch it on.
    effect = &boxed("D8Effect", {0, 1, 0}, nullptr, {1, 1, 1}, false);
    sprite(*effect, 1);
    icePointer = &object("IcePointer", {0, 1, 0}, nullptr, false);
    balloons = &object("Baloons", {}, nullptr, false);
    next = &object("Next", {}, nullptr, false);
    stars = &burstObject("Stars", burst);
    pbar = &object("Pbar", {}, nullptr, false);
    if (withFill) {
      fill = &object("Fill", {}, pbar);
      fill->setLocalScale({1, 0.5f, 1});
    }
    tool = &makeTool("IceCube", IceCubeScript::kHome);
    pulse(*tool);
    cube = &add<IceCubeScript>(*tool, [&](IceCubeScript& c) {
      c.StarParticles = stars->ref();
      c.IcePointer = icePointer->ref();
      c.baloons = balloons->ref();
      c.nextbutton = next->ref();
      c.Pbar = pbar->ref();
      c.D8Effect = effect->ref();
    });
    steps(1);
  }
  float alpha() { return effect->getComponent<SpriteRenderer>()->color.a; }
  // Judged by the next button and not by the cube's IsDone, because the release cases set IsDone
  // themselves without the cube having finished.
  bool finished() { return next->activeSelf(); }

  GameObject *effect, *icePointer, *balloons, *next, *stars, *pbar, *fill = nullptr, *tool;
  IceCubeScript* cube;
};

// Each rub step moves 0.01 from the effect's alpha to the bar, so 96 steps give 0.96 and are not
// enough. Repeated float additions make the exact last step uncertain, so the test allows four
// more events and then checks that alpha and fill still add up to 1, whichever step ended it.
TEST_F(IceCubeWorld, RubbedUntilTheBarIsFullTheEffectFadesAndTheEndShowsOnce) {
  build();
  EXPECT_TRUE(effect->getComponent<BoxCollider>()->enabled()) << "the start arms the effect";
  EXPECT_EQ(fill->localScale(), (Vec3{1, 0, 1}));
  press(tool->position());
  EXPECT_TRUE(icePointer->activeSelf());
  EXPECT_TRUE(pbar->activeSelf());
  dragTo({0, 1, 0});
  EXPECT_FALSE(icePointer->activeSelf()) << "hidden while rubbing";
  EXPECT_TRUE(soundOn(*tool));
  EXPECT_NEAR(alpha(), 0.99f, 1e-5f);
  EXPECT_NEAR(fill->localScale().y, 0.01f, 1e-5f);
  hold(95);  // 96 rub steps: just short of full
  EXPECT_FALSE(finished());
  EXPECT_TRUE(tool->activeSelf());
  hold(4);  // the bar reaches 0.99 within these
  EXPECT_TRUE(finished());
  EXPECT_TRUE(balloons->activeSelf());
  EXPECT_EQ(burst->starts, 1);
  EXPECT_FALSE(tool->activeSelf());
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_NEAR(alpha() + fill->localScale().y, 1, 1e-4f) << "the fade matches the bar";
  tool->setActive(true);  // shown again by someone else, it does not end a second time
  press(tool->position());
  dragTo({0, 1, 0});
  EXPECT_EQ(burst->starts, 1);
  EXPECT_TRUE(errors().empty());
}

struct CubeReleaseCase {
  const char* name;
  bool isDone;
  Vec3 home;
};
void PrintTo(const CubeReleaseCase& c, std::ostream* os) { *os << c.name; }

// The two homes differ only by IsDone, and each is written out here as the position expected
// straight after the release.
const CubeReleaseCase kCubeReleases[] = {
    {"NotDone", false, {2.22f, -3.44f, 0}},
    {"Done", true, {-0.1299f, -3.86f, 0}},
};

class IceCubeRelease : public IceCubeWorld, public ::testing::WithParamInterface<CubeReleaseCase> {};

// The carry and 29 held events make 30 steps: fill 0.3, alpha 0.7. Both cases expect the same
// numbers, so IsDone chooses the place to return to but does not stop the rubbing.
TEST_P(IceCubeRelease, LetGoMidRubItJumpsBackAtOnceAndKeepsTheFill) {
  build();
  cube->IsDone = GetParam().isDone;
  carryTo(*tool, {0, 1, 0});
  hold(29);
  release();
  // No step is run between the release and this check, so a return by tween would fail here.
  expectNear(tool->position(), GetParam().home, "in the same step, no tween");
  EXPECT_FALSE(soundOn(*tool));
  EXPECT_NEAR(fill->localScale().y, 0.3f, 1e-4f);
  EXPECT_NEAR(alpha(), 0.7f, 1e-4f);
  EXPECT_FALSE(finished());
}

INSTANTIATE_TEST_SUITE_P(Homes, IceCubeRelease, ::testing::ValuesIn(kCubeReleases),
                         [](const ::testing::TestParamInfo<CubeReleaseCase>& i) { return std::string(i.param.name); });

// Unlike the strip's isDrag, this flag is not cleared by the pick-up in carryTo. The hold is
// longer than the roughly 100 steps a full rub takes, so an unchanged alpha means that no step
// counted.
TEST_F(IceCubeWorld, TheScenesDragLatchStopsTheRub) {
  build();
  cube->isDragging = true;
  carryTo(*tool, {0, 1, 0});
  hold(120);
  EXPECT_EQ(alpha(), 1);
  EXPECT_FALSE(finished());
}

// --- scenes that lack what a tool counts --------------------------------------------------------

TEST_F(TwoPieceWorld, WithOneSpotItNeverFinishesAndSaysWhyOnce) {
  build({{-3, 2, 0}}, 3);
  // The second round shows that a new pick-up does not log the line again, and 1.2 seconds
  // outlasts the 1.1 in which a finished strip would have left.
  for (int round = 0; round < 2; ++round) {
    carryTo(*tool, {-3, 2, 0});
    release();
    seconds(1.2);
  }
  EXPECT_FALSE(spotUsed(0)) << "no piece is laid";
  EXPECT_EQ(strip->count, 0);
  EXPECT_FALSE(next->activeSelf());
  EXPECT_EQ(logCount("DragSBandage on \"Strip\": Pointer has 1 child, 2 needed; the tool will not finish"), 1u);
  EXPECT_EQ(logs().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

struct ShortBag {
  const char* name;
  bool ordered;
  int swellings;
  int pointers;
  const char* line;
};
void PrintTo(const ShortBag& c, std::ostream* os) { *os << c.name; }

// Each case takes away one child from just one of the two lists, so the line must name the right
// list and its count. The object name in the text comes from IceWorld's build.
const ShortBag kShortBags[] = {
    {"IceBagWithTwoSwellings", true, 2, 3,
     "DragIceBag on \"IceBag\": bumps has 2 children, 3 needed; the tool will not finish"},
    {"IceBagWithTwoPointers", true, 3, 2,
     "DragIceBag on \"IceBag\": bumsPointers has 2 children, 3 needed; the tool will not finish"},
    {"IceBagMWithTwoSwellings", false, 2, 3,
     "DragIceBagM on \"IceBagM\": bumps has 2 children, 3 needed; the tool will not finish"},
    {"IceBagMWithTwoPointers", false, 3, 2,
     "DragIceBagM on \"IceBagM\": bumsPointers has 2 children, 3 needed; the tool will not finish"},
};

class ShortBagScene : public IceWorld, public ::testing::WithParamInterface<ShortBag> {};

// Each swelling gets 61 events, far more than the 27 or 6 that remove one, so an unchanged scale
// proves that the bag refuses to work from the start and does not merely stop before the last
// swelling.
TEST_P(ShortBagScene, NeverFinishesAndSaysWhyInOneLine) {
  const ShortBag& c = GetParam();
  build(c.ordered, c.swellings, c.pointers, 0.255f);
  for (int round = 0; round < 2; ++round) {
    press(tool->position());
    for (int i = 0; i < c.swellings; ++i) {
      dragTo(kSwellingAt[i]);
      hold(60);
    }
    release();
    seconds(1.2);
  }
  EXPECT_FALSE(done());
  EXPECT_FALSE(lazer->activeSelf());
  EXPECT_EQ(scaleOf(0), 0.255f) << "nothing is cooled";
  EXPECT_EQ(logCount(c.line), 1u);
  EXPECT_EQ(logs().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Bags, ShortBagScene, ::testing::ValuesIn(kShortBags),
                         [](const ::testing::TestParamInfo<ShortBag>& i) { return std::string(i.param.name); });

TEST_F(IceCubeWorld, WithoutABarFillItNeverFinishesAndSaysWhyOnce) {
  // Without the fill child `fill` stays null, so this test can only look at the alpha and must not
  // read the bar.
  build(false);
  for (int round = 0; round < 2; ++round) {
    carryTo(*tool, {0, 1, 0});
    hold(120);
    release();
  }
  EXPECT_EQ(alpha(), 1) << "nothing is rubbed";
  EXPECT_FALSE(finished());
  EXPECT_EQ(logCount("IceCubeScript on \"IceCube\": Pbar has 0 children, 1 needed; the tool will not finish"), 1u);
  EXPECT_EQ(logs().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace sw::testing
