// The three lasers played with the finger: the two germ lasers (one pointer per germ, or one
// pointer that moves on) and the wound laser, each finished, let go away from its target,
// picked up again while it works and while it leaves, and put in a scene that holds fewer
// germs or wounds than it counts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../support/ToolWorld.h"
#include "../support/ToolChainProbes.h"
#include "effects/ScaleTo.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Registry.h"
#include "tools/DragLazer.h"
#include "tools/DragLazerM.h"
#include "tools/EyeDropper.h"
#include "tools/LazerScript.h"

namespace sw::testing {
namespace {

// The laser's working part (the tip, or the wound laser's head) sits one unit above its
// centre: the finger carries the centre, so the part lands one unit above the finger.
constexpr Vec3 kTipUp{0, 1, 0};
// Germs and wounds share these places and are treated in this order. They lie at least 2 apart in
// x, so the working part, a 0.3 box, can touch only one target box of 0.8 or less.
const Vec3 kTargetAt[] = {{-5, 1, 0}, {-2, 2, 0}, {1, 1, 0}, {4, 2, 0}, {6, 0, 0}};

// Holds the parts that the germ and wound lasers have in common. Each test must call build() of
// its own world first, since the object pointers mean nothing before that.
class LaserWorld : public ToolWorld {
 protected:
  GameObject& burstObject(const char* name) {
    GameObject& o = object(name, {}, nullptr, false);
    // The probe counts how often the burst starts. `burst` points to the latest object made here,
    // so a world can watch one burst only.
    burst = &add<BurstProbe>(o);
    return o;
  }
  GameObject& bar() {
    pbar = &object("Pbar", {0, 3.5f, 0}, nullptr, false);
    fill = &object("Fill", {}, pbar);
    // Half full, so that reading a height of 0 after build() proves that the laser's start emptied
    // the bar.
    fill->setLocalScale({1, 0.5f, 1});
    return *pbar;
  }
  /// The tool body at `home`, a unit box with its picture and a pulse hint.
  GameObject& body(const char* name, Vec3 home) {
    GameObject& t = boxed(name, home);
    add<MeshRenderer>(t);
    hint = &add<ScaleTo>(t);
    return t;
  }
  /// The finger takes the tool at its centre and brings its working part onto `w`.
  void workOn(GameObject& t, Vec3 w) {
    press(t.position());
    // For a target at (-5, 1) the finger goes to (-5, 0). This drag already counts as one rub
    // event, which is why the holds after it are one short of the full number.
    dragTo(w - kTipUp);
  }

  BurstProbe* burst = nullptr;
  GameObject *pbar = nullptr, *fill = nullptr;
  ScaleTo* hint = nullptr;
};

// --- the germ lasers ---------------------------------------------------------------------

enum class Laser { Plain, Moving };

class GermWorld : public LaserWorld {
 protected:
  // Germs start at scale 0.255: 26 rub steps, then one event removes the germ.
  static constexpr int kEventsEach = 27;

  void build(Laser kind, int germCount, int pointerCount) {
    // Set before anything else here, because the pointer places, the particles' name and emptyZ()
    // depend on it.
    moving = kind == Laser::Moving;
    germHolder = &object("Germs");
    for (int i = 0; i < germCount; ++i) {
      GameObject& g = boxed("Germ", kTargetAt[i], germHolder, {0.8f, 0.8f, 1});
      // Each rub takes 0.01 off, so 0.255 is half a step away from a multiple: 0.255 - 26 * 0.01 =
      // -0.005, and rounding cannot change the count of 26. The box shrinks along with the germ,
      // to about 0.2 at the start.
      g.setLocalScale({0.255f, 0.255f, 1});
    }
    pointers = &object("Gpointers", {}, nullptr, false);
    for (int i = 0; i < pointerCount; ++i) {
      // For the plain laser pointer i stands on germ i and only the first shows. For the moving
      // laser they start at (0, 3), where no germ is, so a pointer found on a germ was moved
      // there.
      GameObject& p = object("GermPointer", moving ? Vec3{0, 3, 0} : kTargetAt[i], pointers, moving || i == 0);
      add<MeshRenderer>(p);
    }
    droper = &object("Droper", {8, -3, 0}, nullptr, false);
    GameObject& particles = burstObject(moving ? "SoundParticles" : "Particles");
    bar();
    tool = &body("Laser", {0, -3.91f, 0});
    tip = &boxed("Tip", kTipUp, tool, {0.3f, 0.3f, 1}, true, false);
    beam = &object("Beam", {0, 2, 0}, tool, false);
    auto wire = [&](GermLaser& l) {
      l.germs = germHolder->ref();
      l.Droper = droper->ref();
      l.Gpointers = pointers->ref();
      l.Pbar = pbar->ref();
    };
    if (moving) {
      laser = &add<DragLazerM>(*tool, [&](DragLazerM& l) {
        wire(l);
        l.SoundParticles = particles.ref();
      });
    } else {
      laser = &add<DragLazer>(*tool, [&](DragLazer& l) {
        wire(l);
        l.Particles = particles.ref();
      });
    }
    steps(1);
  }
  float scaleOf(int i) { return germHolder->child(i).localScale().x; }
  // The z scale each laser writes when it empties the bar: the plain one leaves (1, 0, 0), the
  // moving one (1, 0, 1).
  float emptyZ() const { return moving ? 1.f : 0.f; }

  bool moving = false;
  GameObject *germHolder, *pointers, *droper, *tool, *tip, *beam;
  GermLaser* laser;
};

void PrintTo(Laser l, std::ostream* os) { *os << (l == Laser::Plain ? "DragLazer" : "DragLazerM"); }
std::string laserName(const ::testing::TestParamInfo<Laser>& i) {
  return i.param == Laser::Plain ? "DragLazer" : "DragLazerM";
}

// The world already brings in GoogleTest's Test class, so the parameter is mixed in through the
// interface; TestWithParam would add a second Test base.
class GermLaserTest : public GermWorld, public ::testing::WithParamInterface<Laser> {};

TEST_P(GermLaserTest, OnlyTheTipOverTheCurrentGermBurnsIt) {
  build(GetParam(), 4, moving ? 1 : 4);
  EXPECT_EQ(fill->localScale(), (Vec3{1, 0, emptyZ()})) << "the start empties the bar";
  press(tool->position());
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_TRUE(pointers->activeSelf());
  EXPECT_FALSE(hint->enabled()) << "hint off by disabling its ScaleTo";
  EXPECT_EQ(pbar->activeSelf(), moving) << "the moving laser shows its bar at once";

  dragTo(kTargetAt[1] - kTipUp);
  hold(5);
  EXPECT_TRUE(pbar->activeSelf());
  EXPECT_EQ(scaleOf(1), 0.255f) << "germ 1 waits for germ 0";
  dragTo(kTargetAt[0]);  // the body, not the tip, over germ 0
  hold(5);
  EXPECT_EQ(scaleOf(0), 0.255f) << "only the tip's box burns";
  EXPECT_EQ(logCount("colliding"), 0u);
  EXPECT_FALSE(beam->activeSelf());

  dragTo(kTargetAt[0] - kTipUp);
  EXPECT_EQ(beam->activeSelf(), moving) << "the moving laser's beam shows while it burns";
  // 1 drag + 25 holds = 26 rubs, one event short of the end: the scale is already below zero, but
  // the germ counts as gone only when the next event finds it so.
  hold(kEventsEach - 2);
  EXPECT_NEAR(scaleOf(0), -0.005f, 1e-4f) << "26 rub steps";
  EXPECT_NEAR(fill->localScale().y, 0.26f, 1e-4f);
  EXPECT_EQ(laser->count, 0);
  hold(1);
  EXPECT_FALSE(germHolder->child(0).activeSelf());
  EXPECT_EQ(laser->count, 1);
  EXPECT_EQ(fill->localScale(), (Vec3{1, 0, emptyZ()})) << "a new germ, an empty bar";
  EXPECT_EQ(logCount("colliding"), static_cast<size_t>(kEventsEach));
  if (moving) {
    expectNear(pointers->child(0).position(), kTargetAt[1], "the one pointer moves to germ 1");
    EXPECT_TRUE(pointers->activeSelf());
  } else {
    EXPECT_FALSE(pointers->child(0).getComponent<MeshRenderer>()->enabled());
    // The plain laser turns off only the picture of a used pointer; its object stays active, so
    // both indices 0 and 1 are listed.
    EXPECT_EQ(activeChildIndices(*pointers), (std::vector<int>{0, 1})) << "the next pointer shows";
  }
  EXPECT_TRUE(errors().empty());
}

TEST_P(GermLaserTest, LetGoAwayItGoesHomeHidingItsPartsAndKeepsTheFill) {
  build(GetParam(), 4, moving ? 1 : 4);
  workOn(*tool, kTargetAt[0]);
  hold(9);
  dragTo({5, -1, 0});
  release();
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_FALSE(pointers->activeSelf());
  EXPECT_TRUE(hint->enabled());
  seconds(0.25);
  expectNear(tool->position(), GermLaser::kHome, "home by a short move");
  // The drag and nine holds fill the bar by 10 * 0.01. Going home must not empty it, as bar and
  // germ would otherwise disagree on the next pick-up.
  EXPECT_NEAR(fill->localScale().y, 0.1f, 1e-4f) << "ten rub steps kept";

  press(tool->position());
  EXPECT_TRUE(pointers->activeSelf()) << "picked up again, the pointers show again";
  dragTo(kTargetAt[0] - kTipUp);
  // The drag is the eleventh rub: 0.255 - 11 * 0.01 = 0.145, and the fill follows with 0.11.
  EXPECT_NEAR(scaleOf(0), 0.145f, 1e-4f) << "the germ goes on from where it was";
  EXPECT_NEAR(fill->localScale().y, 0.11f, 1e-4f);
  EXPECT_TRUE(errors().empty());
}

// Picked up again while its last return still runs, the laser stays with the finger.
TEST_P(GermLaserTest, GrabbedDuringItsReturnItFollowsTheFinger) {
  build(GetParam(), 4, moving ? 1 : 4);
  press(tool->position());
  dragTo({5, 1, 0});
  release();
  // Two steps are well short of the 0.25 s that the home test allows for the return, so the laser
  // is caught on its way.
  steps(2);
  press(tool->position());
  const Vec3 grabbed = tool->position();
  dragTo(grabbed + Vec3{-1, 1, 0});
  hold(2);  // the return would still run for some steps
  expectNear(tool->position(), grabbed + Vec3{-1, 1, 0}, "with the finger, not the return");
}

// Scenes may keep the tip's and the germs' colliders off so that they never take a touch:
// only their bounds count. A germ that is not active itself is no hit zone.
TEST_P(GermLaserTest, BoundsCountWithCollidersOffButAHiddenGermIsNoTarget) {
  build(GetParam(), 4, moving ? 1 : 4);
  tip->getComponent<BoxCollider>()->setEnabled(false);
  germHolder->child(0).getComponent<BoxCollider>()->setEnabled(false);
  workOn(*tool, kTargetAt[0]);
  hold(2);
  EXPECT_NEAR(scaleOf(0), 0.225f, 1e-4f) << "three rub steps";
  germHolder->child(0).setActive(false);
  // With the germ hidden, the fill must stay at the 0.03 of the three rubs and the count at 0: an
  // inactive germ holds up progress rather than being skipped.
  hold(5);
  EXPECT_EQ(laser->count, 0) << "a hidden germ neither rubs nor counts as gone";
  EXPECT_NEAR(fill->localScale().y, 0.03f, 1e-4f);
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Lasers, GermLaserTest, ::testing::Values(Laser::Plain, Laser::Moving), laserName);

struct GermFinish {
  // The name ends up in the test's name. A `germs` value of 5 gives the laser one more than it
  // treats.
  const char* name;
  Laser kind;
  int germs;
};
void PrintTo(const GermFinish& c, std::ostream* os) { *os << c.name; }

const GermFinish kGermFinishes[] = {
    {"DragLazerFourGerms", Laser::Plain, 4},
    {"DragLazerFiveGerms", Laser::Plain, 5},
    {"DragLazerMFourGerms", Laser::Moving, 4},
    {"DragLazerMFiveGerms", Laser::Moving, 5},
};

class GermFinishTest : public GermWorld, public ::testing::WithParamInterface<GermFinish> {};

TEST_P(GermFinishTest, FourGermsHandOverToTheDropperOnce) {
  const GermFinish& c = GetParam();
  build(c.kind, c.germs, c.kind == Laser::Moving ? 1 : c.germs);
  // These objects are destroyed during the test, where a raw pointer would dangle; an ObjectRef
  // turns false instead. Do not use `tool`, `germHolder` or `pointers` once that has happened.
  const ObjectRef self = tool->ref(), all = germHolder->ref(), ptrs = pointers->ref();
  press(tool->position());
  for (int i = 0; i < 4; ++i) {
    dragTo(kTargetAt[i] - kTipUp);
    hold(kEventsEach - 1);
  }
  EXPECT_TRUE(laser->isDone);
  // The count goes 0, 1, 2, 3 and stops: the fourth germ sets isDone instead of raising it to 4.
  EXPECT_EQ(laser->count, 3);
  EXPECT_FALSE(ptrs) << "the pointers are gone";
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_TRUE(droper->activeSelf());
  EXPECT_EQ(burst->starts, 0) << "the burst waits for the laser to leave";
  if (c.germs > 4) {
    EXPECT_EQ(scaleOf(4), 0.255f) << "a fifth germ is never burnt";
  }

  // Grabbed, rubbed and let go while it leaves: nothing changes, it still leaves.
  const size_t lines = logCount("colliding");
  release();
  press(tool->position());
  const Vec3 leaving = tool->position();
  dragTo({0, 0, 0});
  hold(5);
  // The laser leaves along x only, so an unchanged y shows that the finger at y = 0 has no hold on
  // it.
  EXPECT_EQ(tool->position().y, leaving.y) << "it does not follow the finger";
  EXPECT_LT(tool->position().x, leaving.x - 0.5f) << "it goes on leaving";
  release();
  EXPECT_EQ(logCount("colliding"), lines);
  // Long enough for both moves that follow the last germ: the dropper's slide in and the laser's
  // way out, after which it is destroyed and the burst has started.
  seconds(1.1);
  EXPECT_NEAR(droper->position().x, EyeDropper::kHome.x, 1e-4f);
  EXPECT_FALSE(self) << "the laser left and was destroyed";
  EXPECT_FALSE(all);
  EXPECT_EQ(burst->starts, 1);
  EXPECT_EQ(logCount("colliding"), static_cast<size_t>(4 * kEventsEach));
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Lasers, GermFinishTest, ::testing::ValuesIn(kGermFinishes),
                         [](const ::testing::TestParamInfo<GermFinish>& i) { return std::string(i.param.name); });

// --- the wound laser ---------------------------------------------------------------------

class WoundWorld : public LaserWorld {
 protected:
  // Wounds start at opacity 0.255: 26 rub steps, then one event finds the wound faded.
  static constexpr int kEventsEach = 27;

  void build(int woundCount) {
    stars = &burstObject("StarParticles");
    pointer = &object("WoundPointer", {0, 3, 0}, nullptr, false);
    tube = &object("Tube", {8, -3, 0}, nullptr, false);
    bar();
    wounds = &object("Wounds");
    // Opacity plays the part that scale has for the germs: 26 rubs take 0.255 to -0.005 and the
    // 27th event moves on. The box keeps its full 0.8.
    for (int i = 0; i < woundCount; ++i) sprite(boxed("Wound", kTargetAt[i], wounds, {0.8f, 0.8f, 1}), 0.255f);
    tool = &body("WoundLaser", LazerScript::kHome);
    tool->setLocalScale({0.9f, 0.9f, 0.9f});
    // For the wound laser the tip is just something to show and has no box; hits are tested with
    // the head's box, made below.
    tip = &object("Tip", {0, 1.2f, 0}, tool, false);
    beam = &object("Beam", {0, 2, 0}, tool, false);
    // At rest scale 0.9: one unit above the centre once held at scale 1.
    head = &boxed("Head", kTipUp, tool, {0.3f, 0.3f, 1});
    laser = &add<LazerScript>(*tool, [&](LazerScript& l) {
      l.StarParticles = stars->ref();
      l.WoundPointer = pointer->ref();
      l.Tube = tube->ref();
      l.Pbar = pbar->ref();
      l.Wounds = wounds->ref();
    });
    steps(1);
  }
  float alphaOf(int i) { return wounds->child(i).getComponent<SpriteRenderer>()->color.a; }

  GameObject *stars, *pointer, *tube, *wounds, *tool, *tip, *beam, *head;
  LazerScript* laser;
};

TEST_F(WoundWorld, OnlyItsHeadOverTheCurrentWoundFadesItAndThePointerMovesOn) {
  build(3);
  EXPECT_EQ(fill->localScale(), (Vec3{1, 0, 1})) << "the start empties the bar";
  press(tool->position());
  EXPECT_EQ(tool->localScale(), (Vec3{1, 1, 1})) << "full size in the hand";
  EXPECT_TRUE(pointer->activeSelf());
  expectNear(pointer->position(), kTargetAt[0], "the pointer on wound 0");
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_TRUE(pbar->activeSelf());
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_FALSE(hint->enabled());

  dragTo(kTargetAt[1] - kTipUp);
  dragTo(kTargetAt[0]);  // the body, not the head, over wound 0
  hold(5);
  EXPECT_EQ(alphaOf(0), 0.255f);
  EXPECT_EQ(alphaOf(1), 0.255f) << "wound 1 waits for wound 0";
  EXPECT_FALSE(beam->activeSelf());

  dragTo(kTargetAt[0] - kTipUp);
  EXPECT_TRUE(beam->activeSelf());
  hold(kEventsEach - 2);
  EXPECT_NEAR(alphaOf(0), -0.005f, 1e-4f) << "26 rub steps";
  EXPECT_NEAR(fill->localScale().y, 0.26f, 1e-4f);
  EXPECT_EQ(laser->count, 0);
  hold(1);
  EXPECT_EQ(laser->count, 1);
  // A germ is deactivated when finished, but a wound is left active at an alpha just below 0, so
  // the active state does not tell which wounds are done.
  EXPECT_TRUE(wounds->child(0).activeSelf()) << "a faded wound stays, unseen";
  EXPECT_EQ(fill->localScale(), (Vec3{1, 0, 1}));
  expectNear(pointer->position(), kTargetAt[1], "the pointer moves to wound 1");
  EXPECT_TRUE(errors().empty());
}

TEST_F(WoundWorld, LetGoAwayItJumpsHomeAndPickedUpAgainGoesOnWhereItWas) {
  build(3);
  workOn(*tool, kTargetAt[0]);
  // The drag in workOn() and these 26 holds are wound 0's 27 events. The drag and nine holds on
  // wound 1 then make ten rubs.
  hold(kEventsEach - 1);  // wound 0 done
  dragTo(kTargetAt[1] - kTipUp);
  hold(9);
  dragTo({5, -1, 0});
  release();
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_TRUE(hint->enabled());
  EXPECT_EQ(tool->localScale().x, 0.9f) << "back to its rest size";
  // No wait before this check: the wound laser is put home in the release itself, while the germ
  // lasers need a short move.
  expectNear(tool->position(), LazerScript::kHome, "home at once");

  press(tool->position());
  expectNear(pointer->position(), kTargetAt[1], "the pointer back on wound 1");
  EXPECT_NEAR(alphaOf(1), 0.155f, 1e-4f);
  EXPECT_NEAR(fill->localScale().y, 0.1f, 1e-4f) << "the fill kept";
  EXPECT_TRUE(errors().empty());
}

struct WoundFinish {
  const char* name;
  int wounds;
};
void PrintTo(const WoundFinish& c, std::ostream* os) { *os << c.name; }

class WoundFinishTest : public WoundWorld, public ::testing::WithParamInterface<WoundFinish> {};

TEST_P(WoundFinishTest, ThreeWoundsBringTheTubeAndTheLaserLeavesForGood) {
  build(GetParam().wounds);
  press(tool->position());
  for (int i = 0; i < 3; ++i) {
    dragTo(kTargetAt[i] - kTipUp);
    hold(kEventsEach - 1);
  }
  EXPECT_TRUE(laser->isDone);
  EXPECT_TRUE(laser->isDragging);
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_TRUE(tube->activeSelf());
  // Here the burst starts with the last wound, without waiting for the laser to leave as the germ
  // lasers do.
  EXPECT_EQ(burst->starts, 1);
  if (GetParam().wounds > 3) {
    EXPECT_EQ(alphaOf(3), 0.255f) << "a fourth wound is never touched";
  }

  hold(10);
  release();
  seconds(0.6);
  EXPECT_NEAR(tube->position().x, LazerScript::kTubeX, 1e-4f);
  // The wound laser is parked off stage and not destroyed, which is why it can still be pressed
  // and the lines below must check that it ignores this.
  EXPECT_NEAR(tool->position().x, Camera::offStageX(engine, DragTool::kAsideX), 1e-4f);
  // Picked up again off screen: nothing shows and it stays there.
  press(tool->position());
  dragTo({0, 0, 0});
  release();
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_NEAR(tool->position().x, Camera::offStageX(engine, DragTool::kAsideX), 1e-4f);
  EXPECT_EQ(burst->starts, 1);
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Wounds, WoundFinishTest, ::testing::Values(WoundFinish{"ThreeWounds", 3}, WoundFinish{"FourWounds", 4}),
                         [](const ::testing::TestParamInfo<WoundFinish>& i) { return std::string(i.param.name); });

// --- scenes that hold fewer than the lasers count -----------------------------------------

struct ShortGerms {
  const char* name;
  Laser kind;
  int germs;
  // The plain laser needs four pointers and the moving one needs one, so the shortage is 3 for the
  // first and 0 for the second.
  int pointers;
  const char* line;
};
void PrintTo(const ShortGerms& c, std::ostream* os) { *os << c.name; }

// The first row is short of both germs and pointers, yet its one line names the germs: a single
// shortage is reported even when there are two.
const ShortGerms kShortGerms[] = {
    {"DragLazerThreeGerms", Laser::Plain, 3, 3,
     "DragLazer on \"Laser\": germs has 3 children, 4 needed; the tool will not finish"},
    {"DragLazerThreePointers", Laser::Plain, 4, 3,
     "DragLazer on \"Laser\": Gpointers has 3 children, 4 needed; the tool will not finish"},
    {"DragLazerMThreeGerms", Laser::Moving, 3, 1,
     "DragLazerM on \"Laser\": germs has 3 children, 4 needed; the tool will not finish"},
    {"DragLazerMNoPointer", Laser::Moving, 4, 0,
     "DragLazerM on \"Laser\": Gpointers has 0 children, 1 needed; the tool will not finish"},
};

class ShortGermScene : public GermWorld, public ::testing::WithParamInterface<ShortGerms> {};

TEST_P(ShortGermScene, NeverFinishesAndSaysWhyInOneLine) {
  const ShortGerms& c = GetParam();
  build(c.kind, c.germs, c.pointers);
  // The second round shows that the message is not repeated at each pick-up.
  for (int round = 0; round < 2; ++round) {
    press(tool->position());
    for (int i = 0; i < c.germs; ++i) {
      dragTo(kTargetAt[i] - kTipUp);
      // With the drag this is 41 events per germ, well over the 27 that would remove it, so an
      // untouched germ 0 means that the laser refuses to work at all and does not merely stop at
      // the missing one.
      hold(40);
    }
    release();
    seconds(0.3);
  }
  EXPECT_FALSE(laser->isDone);
  EXPECT_FALSE(droper->activeSelf());
  EXPECT_EQ(scaleOf(0), 0.255f) << "nothing is burnt";
  EXPECT_EQ(logCount(c.line), 1u);
  EXPECT_EQ(logs().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Lasers, ShortGermScene, ::testing::ValuesIn(kShortGerms),
                         [](const ::testing::TestParamInfo<ShortGerms>& i) { return std::string(i.param.name); });

TEST_F(WoundWorld, WithTwoWoundsItNeverFinishesAndSaysWhyInOneLine) {
  build(2);
  for (int round = 0; round < 2; ++round) {
    press(tool->position());
    for (int i = 0; i < 2; ++i) {
      dragTo(kTargetAt[i] - kTipUp);
      hold(40);
    }
    // No wait is needed between rounds, since a released wound laser is home at once.
    release();
  }
  EXPECT_FALSE(laser->isDone);
  EXPECT_FALSE(tube->activeSelf());
  EXPECT_EQ(alphaOf(0), 0.255f) << "nothing is faded";
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_EQ(logCount("LazerScript on \"WoundLaser\": Wounds has 2 children, 3 needed; the tool will not finish"), 1u);
  EXPECT_EQ(logs().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace sw::testing
