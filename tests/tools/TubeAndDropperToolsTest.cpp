// The ointment tube and the two eye droppers played with the finger: each finished, let go
// away from its spot, picked up again while it treats one, and put in a scene that lacks the
// spots it counts. The tap dropper is tapped on its bulb as a player taps it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../support/ToolWorld.h"
#include "tools/DragTool.h"
#include "../support/ToolChainProbes.h"
#include "effects/ScaleTo.h"
#include "platform/components/Button.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Registry.h"
#include "tools/DragEyeDroper.h"
#include "tools/DragIceBagM.h"
#include "tools/DragEyeDroperM.h"
#include "tools/IceCubeScript.h"
#include "tools/TubeDrag.h"

namespace sw::testing {
namespace {

// Common ground for the ointment tube and both eye droppers. What they treat is a sprite losing
// opacity, so progress is read from alpha, and carrying is done with a real press and drag rather
// than by setting positions.
class TreatWorld : public ToolWorld {
 protected:
  // The object begins inactive, so the probe's count stays 0 until a tool switches it on. A count
  // of 1 at the end of a test therefore means one burst, not merely that a burst took place.
  GameObject& burstObject(const char* name, BurstProbe*& probe) {
    GameObject& o = object(name, {}, nullptr, false);
    probe = &add<BurstProbe>(o);
    return o;
  }
  /// Spots under `holder`: unit boxes with a sprite of the given opacity.
  void spots(GameObject& holder, const std::vector<Vec3>& at, float alpha = 1) {
    for (Vec3 p : at) sprite(boxed("Spot", p, &holder), alpha);
  }
  float alphaOf(const GameObject& o) { return o.getComponent<SpriteRenderer>()->color.a; }
  bool soundOn(GameObject& t) { return t.getComponent<AudioSource>()->enabled(); }
  // Leaves the finger down at `w`. The caller must release, or the next press would begin while
  // this one is still held.
  void carryTo(GameObject& t, Vec3 w) {
    press(t.position());
    dragTo(w);
  }
};

// --- TubeDrag ---------------------------------------------------------------------------------

const Vec3 kWoundAt[] = {{-4, 1, 0}, {0, 2, 0}, {4, 1, 0}};

// A three-wound scene at most: `build` indexes kWoundAt with its argument, so a number above 3
// would read past the array. Each test calls `build` first, since the pointers below are not set
// before it.
class TubeWorld : public TreatWorld {
 protected:
  void build(int wounds) {
    woundsObj = &object("Wounds");
    // Adding the wounds one at a time keeps child `i` of the holder at kWoundAt[i], which the
    // tests rely on when they pair an index with a place.
    for (int i = 0; i < wounds; ++i) spots(*woundsObj, {kWoundAt[i]});
    pointer = &object("TubePointer", {6, 3, 0}, nullptr, false);
    stars = &burstObject("Stars", burst);
    // The real next tool, waiting switched off at its own home.
    effect = &boxed("D8Effect", {0, -1, 0}, nullptr, {1, 1, 1}, false);
    sprite(*effect);
    cubePbar = &object("Pbar", {}, nullptr, false);
    object("Fill", {}, cubePbar);
    cube = &boxed("IceCube", IceCubeScript::kHome, nullptr, {1, 1, 1}, true, false);
    add<IceCubeScript>(*cube, [&](IceCubeScript& c) {
      c.D8Effect = effect->ref();
      c.Pbar = cubePbar->ref();
    });
    tool = &boxed("Tube", TubeDrag::kHome);
    sound(*tool, "ointment");
    ointment = &object("Ointment", {}, tool, false);
    hint = &add<ScaleTo>(*tool);
    tube = &add<TubeDrag>(*tool, [&](TubeDrag& t) {
      t.StarParticles = stars->ref();
      t.IceCube = cube->ref();
      t.TubePointer = pointer->ref();
      t.Wounds = woundsObj->ref();
    });
    steps(1);
  }
  /// Takes the tube and lays it on wound `i`, then lets go.
  void layOn(int i) {
    carryTo(*tool, {7, -3, 0});  // off every wound: the pick-up places the pointer first
    dragTo(kWoundAt[i]);
    // The tube is already latched by the drag, so this release does not send it home. Let the
    // treatment run out (3.1 seconds is enough) before the next call, because a resting tube
    // ignores a new grab.
    release();
  }

  GameObject *woundsObj, *pointer, *stars, *effect, *cubePbar, *cube, *tool, *ointment;
  TubeDrag* tube;
  ScaleTo* hint;
  BurstProbe* burst = nullptr;
};

// Follows one whole treatment: pick-up, hit, fade, end and the next pick-up. The order matters,
// since the tube must be tried on the second wound before it has treated the first.
TEST_F(TubeWorld, OnEachWoundItRestsWhileItFadesThenGoesHomeForTheNext) {
  build(3);
  press(tool->position());
  EXPECT_TRUE(pointer->activeSelf());
  expectNear(pointer->position(), kWoundAt[0], "the pointer on the first wound");
  EXPECT_FALSE(hint->enabled());
  seconds(0.2);
  EXPECT_NEAR(tool->localScale().x, TubeDrag::kHeldScale, 1e-4f);
  EXPECT_NEAR(signedZDeg(*tool), TubeDrag::kHeldZ, 1e-3f);

  dragTo(kWoundAt[1]);
  EXPECT_FALSE(tube->IsDone) << "only the current wound is a hit zone";
  dragTo(kWoundAt[0]);
  EXPECT_TRUE(tube->IsDone);
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_TRUE(ointment->activeSelf());
  EXPECT_TRUE(soundOn(*tool));
  expectNear(tool->position(), kWoundAt[0] + TubeDrag::kRestOnWound, "resting beside the pointer");
  dragTo({5, -2, 0});
  expectNear(tool->position(), kWoundAt[0] + TubeDrag::kRestOnWound, "latched: the finger no longer moves it");
  release();

  GameObject& wound = woundsObj->child(0);
  // Read as a difference, not against 1, because frames may already have passed since the hit. 40
  // frames at 0.01 make 0.4, and the tolerance of 0.011 lets the count be one frame out.
  const float before = alphaOf(wound);
  steps(40);
  EXPECT_NEAR(before - alphaOf(wound), 0.4f, 0.011f) << "0.01 a frame";
  // From full opacity the fade needs 100 frames to reach 0, and by now it is past that while the
  // wound is still active. So the end of the treatment does not hang on alpha reaching 0.
  seconds(2);
  EXPECT_TRUE(wound.activeSelf()) << "still resting";
  EXPECT_LT(alphaOf(wound), 0) << "the fade is not held at 0";
  seconds(0.4);
  EXPECT_FALSE(wound.activeSelf());
  EXPECT_FALSE(ointment->activeSelf());
  EXPECT_FALSE(soundOn(*tool));
  EXPECT_EQ(tube->count, 1);
  EXPECT_FALSE(tube->IsDone);
  expectNear(tool->position(), TubeDrag::kHome, "home at once");
  EXPECT_TRUE(hint->enabled());
  // The position was right without a wait, but the scale and the turn ease back, so they are
  // checked only after this pause.
  seconds(0.6);
  EXPECT_NEAR(tool->localScale().x, TubeDrag::kRestScale, 1e-4f);
  EXPECT_NEAR(signedZDeg(*tool), 0, 1e-3f);

  press(tool->position());
  expectNear(pointer->position(), kWoundAt[1], "the pointer moves on");
  // The flag reads false although the finger is holding the tube at this moment, so it cannot be
  // used as a test for "held".
  EXPECT_FALSE(tube->isDragging) << "the pick-up clears the latch";
  release();
  EXPECT_TRUE(errors().empty());
}

struct TubeCase {
  const char* name;
  int wounds;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TubeCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const TubeCase& c, std::ostream* os) { *os << c.name; }

// The parameter is mixed in here rather than in TubeWorld, so the plain TEST_F cases can go on
// using TubeWorld without having a parameter.
class TubeFinish : public TubeWorld, public ::testing::WithParamInterface<TubeCase> {};

TEST_P(TubeFinish, AfterTheLastWoundTheIceCubeComesOnWhereItWaits) {
  build(GetParam().wounds);
  for (int i = 0; i < GetParam().wounds; ++i) {
    // Checked before each wound, so with three wounds a hand-over after the first or second would
    // fail here, not just at the end.
    EXPECT_FALSE(cube->activeSelf());
    layOn(i);
    seconds(3.1);
  }
  EXPECT_EQ(activeChildIndices(*woundsObj), std::vector<int>{});
  EXPECT_EQ(burst->starts, 1);
  EXPECT_FALSE(tool->activeSelf());
  EXPECT_TRUE(cube->activeSelf());
  expectNear(cube->position(), IceCubeScript::kHome, "the cube is not moved");
  EXPECT_TRUE(effect->getComponent<BoxCollider>()->enabled()) << "the cube has started";
  EXPECT_TRUE(errors().empty());
}

// The lambda turns the case name into the last part of the test name, as in
// Wounds/TubeFinish.<test>/OneWound. GoogleTest wants these unique and without spaces, so keep the
// names to letters and digits.
INSTANTIATE_TEST_SUITE_P(Wounds, TubeFinish, ::testing::Values(TubeCase{"OneWound", 1}, TubeCase{"ThreeWounds", 3}),
                         [](const ::testing::TestParamInfo<TubeCase>& i) { return std::string(i.param.name); });

// A grab during the treatment must neither restart it nor add a second one. Two wounds are built
// so that a stray second completion would have something to hide and to count.
TEST_F(TubeWorld, GrabbedAndLetGoWhileOnAWoundItStaysAndFinishesOnce) {
  build(2);
  layOn(0);
  const Vec3 resting = tool->position();
  seconds(1);
  carryTo(*tool, {-6, -3, 0});
  release();
  expectNear(tool->position(), resting, "the pick-up and release did nothing");
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_TRUE(ointment->activeSelf());
  // 1 + 2.1 seconds since the hit is enough to finish, but 2.1 seconds alone is not. Had the grab
  // restarted the treatment, the count would still be 0 here.
  seconds(2.1);
  EXPECT_EQ(tube->count, 1);
  seconds(3);
  EXPECT_EQ(tube->count, 1) << "one OnComplete for one hit";
  EXPECT_TRUE(woundsObj->child(1).activeSelf());
  EXPECT_TRUE(errors().empty());
}

TEST_F(TubeWorld, LetGoAwayItDriftsHomeUprightWithItsPointerHidden) {
  build(3);
  carryTo(*tool, {-6, -2, 0});
  expectNear(tool->position(), {-6, -2, 0}, "it follows the finger");
  release();
  // Must be an ASSERT: the next line calls back(), which is undefined on an empty list.
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, DragTool::kMissSound) << "a drop that does nothing says so";
  seconds(DragTool::kDriftSeconds + 0.05);
  expectNear(tool->position(), TubeDrag::kHome, "drifted home");
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_TRUE(hint->enabled());
  seconds(0.6);
  EXPECT_NEAR(tool->localScale().x, TubeDrag::kRestScale, 1e-4f);
  EXPECT_NEAR(signedZDeg(*tool), 0, 1e-3f);
  EXPECT_EQ(tube->count, 0);
}

TEST_F(TubeWorld, WithoutWoundsItNeverFinishesAndSaysWhyOnce) {
  build(0);
  // The second round is what shows that the notice is given once for the tool and not at each
  // pick-up or drop. The total log count below also rules out any other message.
  for (int round = 0; round < 2; ++round) {
    carryTo(*tool, kWoundAt[0]);
    release();
    seconds(3.1);
  }
  EXPECT_FALSE(tube->IsDone);
  EXPECT_FALSE(cube->activeSelf());
  EXPECT_EQ(logCount("TubeDrag on \"Tube\": Wounds has 0 children, 1 needed; the tool will not finish"), 1u);
  EXPECT_EQ(logs().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

// --- the eye droppers -------------------------------------------------------------------------

constexpr Vec3 kLeftEye{-3, 0, 0}, kRightEye{3, 0, 0};

// What both droppers share. `tool` and the other pointers are filled in by the derived class's
// `build`, and a dropper that finishes removes itself, so after that `tool` dangles and an
// ObjectRef taken earlier must be used.
class DropperWorld : public TreatWorld {
 protected:
  // Each pointer gets a MeshRenderer because the self-fading dropper hides a pointer through its
  // renderer. The tap dropper switches the pointer object itself, so its world builds bare ones.
  // The holder starts inactive until the pick-up shows it.
  GameObject& pointersFor(const std::vector<Vec3>& at) {
    GameObject& p = object("Pointers", {}, nullptr, false);
    for (Vec3 w : at) add<MeshRenderer>(object("Pointer", w, &p));
    return p;
  }
  GameObject *spotsObj, *pointers, *drops, *tool;
  ScaleTo* hint;
  BurstProbe* burst = nullptr;
};

class SelfFadingWorld : public DropperWorld {
 protected:
  // An `alpha` of 0 makes spots that are clean from the start, which the dropper must pass over.
  void build(const std::vector<Vec3>& at, float alpha = 1) {
    spotsObj = &object("Eyes");
    spots(*spotsObj, at, alpha);
    pointers = &pointersFor(at);
    magnifier = &boxed("Magnifier", {8, -3, 0}, nullptr, {1, 1, 1}, true, false);
    particles = &burstObject("Particles", burst);
    tool = &boxed("Droper", DragEyeDroper::kHome);
    sound(*tool, "drops");
    drops = &object("Drops", {0, -0.6f, 0}, tool, false);
    hint = &add<ScaleTo>(*tool);
    droper = &add<DragEyeDroper>(*tool, [&](DragEyeDroper& d) {
      d.DropsParticle = drops->ref();
      d.Wound = spotsObj->ref();
      d.Magnifier = magnifier->ref();
      d.Wpointers = pointers->ref();
      d.Particles = particles->ref();
    });
    steps(1);
  }
  bool pointerShown(int i) { return pointers->child(i).getComponent<MeshRenderer>()->enabled(); }

  GameObject *magnifier, *particles;
  DragEyeDroper* droper;
};

TEST_F(SelfFadingWorld, EachSpotFadesByItselfAndAfterTheSecondTheMagnifierComes) {
  build({kLeftEye, kRightEye});
  // Starts below full size so that the later check for a scale of 1 proves the pick-up changed it.
  tool->setLocalScale({0.8f, 0.8f, 0});
  press(tool->position());
  EXPECT_TRUE(pointers->activeSelf());
  EXPECT_FALSE(hint->enabled());
  seconds(0.4);
  EXPECT_NEAR(tool->localScale().x, 1, 1e-4f);
  dragTo(kLeftEye);
  EXPECT_TRUE(droper->isCollide);
  EXPECT_TRUE(droper->isDone);
  // This dropper counts a spot at the hit, before the fade. The tube and the tap dropper raise
  // their counts when the spot is finished.
  EXPECT_EQ(droper->count, 1);
  EXPECT_TRUE(drops->activeSelf());
  EXPECT_TRUE(soundOn(*tool));
  EXPECT_FALSE(pointerShown(0));
  EXPECT_TRUE(pointerShown(1));
  expectNear(tool->position(), kLeftEye + DragEyeDroper::kOverSpot, "above the spot");
  release();
  expectNear(tool->position(), kLeftEye + DragEyeDroper::kOverSpot, "a release while it drops is ignored");
  carryTo(*tool, {5, -2, 0});
  release();
  expectNear(tool->position(), kLeftEye + DragEyeDroper::kOverSpot, "so is a new grab");
  EXPECT_EQ(droper->count, 1);

  GameObject& left = spotsObj->child(0);
  const float before = alphaOf(left);
  // 100 frames at 0.0035 make 0.35. The tolerance of 0.004 is just over one frame's step.
  steps(100);
  EXPECT_NEAR(before - alphaOf(left), 0.35f, 0.004f) << "0.0035 a frame";
  // 270 frames take off 0.945 and leave about 0.055. After the 30 below it is 300 frames and 1.05,
  // past the 1 the spot began with, so the fade ends between these two checks, near frame 286.
  steps(170);
  EXPECT_TRUE(droper->isCollide) << "still fading after 270 frames";
  steps(30);
  EXPECT_FALSE(droper->isCollide);
  EXPECT_FALSE(drops->activeSelf());
  EXPECT_FALSE(soundOn(*tool));
  EXPECT_TRUE(hint->enabled());
  EXPECT_TRUE(pointers->activeSelf()) << "the other pointer still shows the way";
  seconds(0.4);
  expectNear(tool->position(), DragEyeDroper::kHome, "home");
  EXPECT_NEAR(signedZDeg(*tool), DragEyeDroper::kRestZ, 1e-3f);

  // Taken while both objects exist. The references turn false once their objects are destroyed,
  // whereas the raw pointers would be left dangling.
  const ObjectRef self = tool->ref(), marks = pointers->ref();
  carryTo(*tool, kLeftEye);
  EXPECT_FALSE(droper->isCollide) << "a clean spot is no longer a hit";
  dragTo(kRightEye);
  EXPECT_EQ(droper->count, 2);
  release();
  seconds(5.1);
  EXPECT_FALSE(marks);
  EXPECT_EQ(burst->starts, 1);
  EXPECT_TRUE(magnifier->activeSelf());
  seconds(0.6);
  EXPECT_NEAR(magnifier->position().x, DragIceBagM::kHome.x, 1e-4f);
  EXPECT_FALSE(self) << "flown off and removed";
  EXPECT_TRUE(errors().empty());
}

struct OverlapCase {
  const char* name;
  std::vector<Vec3> spots;
  std::vector<Vec3> stops;  // one drop-off per entry; the last one covers two spots
  int count;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

const OverlapCase kOverlaps[] = {
    {"BothSpotsAtOnce", {{-0.3f, 0, 0}, {0.3f, 0, 0}}, {{0, 0, 0}}, 2},
    // One spot first, then two at once: it is past two, and it still ends.
    {"ThreeSpotsTwoAtOnce", {kLeftEye, {2.7f, 0, 0}, {3.3f, 0, 0}}, {kLeftEye, kRightEye}, 3},
};

class SelfFadingOverlap : public SelfFadingWorld, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(SelfFadingOverlap, SpotsUnderItAtOnceAllCountAndTheLastOneFades) {
  const OverlapCase& c = GetParam();
  build(c.spots);
  const ObjectRef self = tool->ref();
  for (size_t i = 0; i < c.stops.size(); ++i) {
    carryTo(*tool, c.stops[i]);
    release();
    // Gives the fade time to end before the next grab, which would otherwise be ignored. The last
    // stop is not waited for here, because the loop below has to catch the hand-over before the
    // dropper is gone.
    if (i + 1 < c.stops.size()) seconds(5.5);
  }
  // Read the count at the hand-over: the dropper removes itself half a second later.
  for (int frame = 0; frame < 600 && !magnifier->activeSelf(); ++frame) steps(1);
  // Fatal on purpose: `droper` belongs to the tool, so reading its count after the tool was
  // removed would touch freed memory.
  ASSERT_TRUE(self) << "still there at the hand-over";
  EXPECT_EQ(droper->count, c.count);
  const int last = static_cast<int>(c.spots.size()) - 1;
  // `last - 1` is the other spot of the final pair: index 0 of two, index 1 of three. Its alpha is
  // compared exactly because nothing may have touched it.
  EXPECT_EQ(alphaOf(spotsObj->child(last - 1)), 1) << "counted, but the other one is the one that fades";
  EXPECT_TRUE(magnifier->activeSelf());
  seconds(0.6);
  EXPECT_FALSE(self);
  EXPECT_EQ(burst->starts, 1);
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Spots, SelfFadingOverlap, ::testing::ValuesIn(kOverlaps),
                         [](const ::testing::TestParamInfo<OverlapCase>& i) { return std::string(i.param.name); });

TEST_F(SelfFadingWorld, AlreadyCleanSpotsAreNoHit) {
  build({kLeftEye, kRightEye}, 0);
  carryTo(*tool, kLeftEye);
  dragTo(kRightEye);
  EXPECT_FALSE(droper->isCollide);
  // Exactly on the eye, without the kOverSpot offset a hit would have added.
  expectNear(tool->position(), kRightEye, "it just follows");
  release();
  EXPECT_FALSE(pointers->activeSelf());
  EXPECT_TRUE(hint->enabled());
  seconds(0.4);
  expectNear(tool->position(), DragEyeDroper::kHome, "home");
  EXPECT_NEAR(signedZDeg(*tool), DragEyeDroper::kRestZ, 1e-3f);
}

// The dropper that needs a tap for each drop. Being over a spot arms the bulb, a tap lets a drop
// fall, and the landed drop takes off opacity and arms the bulb again.
class TapDropperWorld : public DropperWorld {
 protected:
  void build(const std::vector<Vec3>& at) {
    spotsObj = &object("Eyes");
    spots(*spotsObj, at);
    pointers = &object("Pointers", {}, nullptr, false);
    for (Vec3 w : at) object("Pointer", w, pointers);
    stars = &burstObject("Stars", burst);
    balloons = &object("Baloons", {}, nullptr, false);
    next = &object("Next", {8, -3, 0}, nullptr, false);
    tool = &boxed("DroperM", DragEyeDroper::kHome, nullptr, {1, 2, 1});
    // The bulb sits nearer the camera than the dropper, with its tap button off.
    bulb = &boxed("Bulb", {0, 0.6f, -1}, tool, {0.8f, 0.6f, 1}, false);
    // The button reaches the dropper through the handler's name as a string, so renaming
    // onDroperClick would not be caught by the compiler.
    button = &add<Button>(*bulb, [&](Button& b) {
      b.onClick.push_back(CallAction{tool->ref(), "onDroperClick", {}});
      b.setEnabledSilently(false);
    });
    tapHint = &object("TapHint", {}, tool, false);
    liquid = &object("Liquid", {}, tool);
    drops = &object("Drop", DragEyeDroperM::kDropAtTip, tool, false);
    hint = &add<ScaleTo>(*tool);
    droper = &add<DragEyeDroperM>(*tool, [&](DragEyeDroperM& d) {
      d.DropsParticle = drops->ref();
      d.Wounds = spotsObj->ref();
      d.StarParticles = stars->ref();
      d.Pointers = pointers->ref();
      d.Next = next->ref();
      d.Baloons = balloons->ref();
    });
    steps(1);
  }
  // Both parts count: the bulb's box lies in front of the dropper, so it must be off as well for a
  // finger there to take hold of the dropper.
  bool tapReady() { return button->enabled() && bulb->getComponent<BoxCollider>()->enabled(); }
  /// A tap on the bulb, and the drop's fall.
  void drip() {
    // The wait outlasts the fall, so the bulb is armed again and calls can follow one another. A
    // tap made sooner would not give a drop.
    finger.tap(*bulb);
    seconds(0.4);
  }

  GameObject *stars, *balloons, *next, *bulb, *tapHint, *liquid;
  Button* button;
  DragEyeDroperM* droper;
};

TEST_F(TapDropperWorld, TheBulbTapsOnlyInPlaceAndFourDropsCleanASpot) {
  build({kLeftEye, kRightEye});
  EXPECT_FALSE(tapReady());
  finger.tap(tool->position() + Vec3{0, 0.6f, 0});  // on the bulb, away from a spot
  EXPECT_FALSE(drops->activeSelf()) << "no drop away from a spot";
  press(tool->position() + Vec3{0, 0.6f, 0});
  EXPECT_TRUE(pointers->activeSelf()) << "a finger on the bulb takes the dropper";
  EXPECT_FALSE(hint->enabled());
  // The finger holds the dropper 0.6 above its centre, and the grab keeps that offset. Adding 0.6
  // here brings the centre itself to the eye: finger at (-3, 0.6), dropper at (-3, 0).
  dragTo(kLeftEye + Vec3{0, 0.6f, 0});
  EXPECT_TRUE(droper->isCollide);
  EXPECT_TRUE(tapReady());
  EXPECT_TRUE(tapHint->activeSelf());
  EXPECT_FALSE(pointers->child(0).activeSelf());
  EXPECT_TRUE(pointers->child(1).activeSelf());
  expectNear(tool->position(), kLeftEye + DragEyeDroperM::kOverSpot, "above the spot");
  release();

  GameObject& left = spotsObj->child(0);
  finger.tap(*bulb);
  EXPECT_TRUE(drops->activeSelf());
  EXPECT_FALSE(tapReady()) << "off while the drop falls";
  finger.tap(tool->position() + Vec3{0, 0.6f, 0});  // too soon: the dropper takes it, not the bulb
  seconds(0.4);
  EXPECT_FALSE(drops->activeSelf());
  expectNear(drops->localPosition(), DragEyeDroperM::kDropAtTip, "back at the tip");
  // One drop takes 0.25, so 1 becomes 0.75. If the early tap had counted too, this would be 0.5.
  EXPECT_NEAR(alphaOf(left), 0.75f, 1e-6f) << "one drop for two taps";
  EXPECT_TRUE(tapReady());
  drip();
  drip();
  EXPECT_NEAR(alphaOf(left), 0.25f, 1e-6f);
  EXPECT_TRUE(liquid->activeSelf());
  // The fourth drop takes the last 0.25. Here the spot is counted, the bulb is disarmed and the
  // dropper is sent home, with no release needed.
  drip();
  EXPECT_LE(alphaOf(left), 0) << "four drops";
  EXPECT_FALSE(liquid->activeSelf());
  EXPECT_FALSE(tapHint->activeSelf());
  EXPECT_FALSE(tapReady());
  EXPECT_EQ(droper->Wcount, 1);
  EXPECT_FALSE(droper->isCollide);
  EXPECT_TRUE(hint->enabled());
  seconds(0.4);
  expectNear(tool->position(), DragEyeDroper::kHome, "home");
  EXPECT_NEAR(signedZDeg(*tool), DragEyeDroperM::kRestZ, 1e-3f);

  const ObjectRef self = tool->ref();
  carryTo(*tool, kLeftEye);
  EXPECT_FALSE(droper->isCollide) << "the clean spot is no hit";
  dragTo(kRightEye);
  release();
  for (int i = 0; i < 4; ++i) drip();
  EXPECT_EQ(burst->starts, 1);
  EXPECT_TRUE(balloons->activeSelf());
  EXPECT_TRUE(next->activeSelf());
  seconds(0.5);
  EXPECT_NEAR(next->position().x, DragEyeDroperM::kNextX, 1e-4f);
  EXPECT_FALSE(self) << "flown off and removed";
  EXPECT_TRUE(errors().empty());
}

TEST_F(TapDropperWorld, GrabbedWhileInPlaceItStaysAndLetGoAwayItGoesHome) {
  build({kLeftEye, kRightEye});
  carryTo(*tool, {5, 2, 0});
  release();
  EXPECT_FALSE(pointers->activeSelf());
  EXPECT_TRUE(hint->enabled());
  seconds(0.4);
  expectNear(tool->position(), DragEyeDroper::kHome, "home");
  EXPECT_NEAR(signedZDeg(*tool), DragEyeDroperM::kRestZ, 1e-3f);
  EXPECT_NEAR(tool->localScale().x, 1, 1e-4f);

  // The second eye is treated first, so the spots need not be taken in order.
  carryTo(*tool, kRightEye);
  release();
  drip();
  const Vec3 inPlace = tool->position();
  // The bulb covers 0.3 to 0.9 above the centre and the dropper's own box reaches from -1 to 1, so
  // -0.8 is on the dropper and well clear of the bulb. A press on the armed bulb would test the
  // tap instead.
  press(inPlace + Vec3{0, -0.8f, 0});  // the dropper's body, below the bulb
  dragTo({-5, -2, 0});
  release();
  expectNear(tool->position(), inPlace, "the grab did nothing");
  EXPECT_TRUE(tapReady());
  EXPECT_NEAR(alphaOf(spotsObj->child(1)), 0.75f, 1e-6f);
  EXPECT_TRUE(errors().empty());
}

// --- scenes that lack what the droppers count ---------------------------------------------------

TEST_F(SelfFadingWorld, WithOneSpotItNeverFinishesAndSaysWhyOnce) {
  build({kLeftEye});
  for (int round = 0; round < 2; ++round) {
    carryTo(*tool, kLeftEye);
    release();
    seconds(5.5);
  }
  // The dropper was carried right onto the spot twice, yet with one spot too few the hit is not
  // taken at all: nothing is counted and the spot keeps its full opacity.
  EXPECT_EQ(droper->count, 0);
  EXPECT_EQ(alphaOf(spotsObj->child(0)), 1);
  EXPECT_FALSE(magnifier->activeSelf());
  EXPECT_EQ(logCount("DragEyeDroper on \"Droper\": Wound has 1 child, 2 needed; the tool will not finish"), 1u);
  EXPECT_EQ(logs().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

TEST_F(TapDropperWorld, WithOneSpotItNeverFinishesAndSaysWhyOnce) {
  build({kLeftEye});
  for (int round = 0; round < 2; ++round) {
    // No pause is needed between rounds, because carryTo presses wherever the dropper is at that
    // moment, even on its way home.
    carryTo(*tool, kLeftEye);
    release();
  }
  EXPECT_FALSE(droper->isCollide);
  EXPECT_FALSE(tapReady());
  EXPECT_EQ(logCount("DragEyeDroperM on \"DroperM\": Wounds has 1 child, 2 needed; the tool will not finish"), 1u);
  EXPECT_EQ(logs().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace sw::testing
