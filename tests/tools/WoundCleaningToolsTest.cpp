// The wound-cleaning tools played with the finger: the four rubbing tools (DragTissue,
// DragTissueM, DragDirtCleaner, DragBloodCleaner) with their rub steps, spots, pointers,
// progress bar and hand-over, and the one-touch DragCreame; each also let go away from its
// spot, and each in a scene that lacks what it counts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../support/ToolWorld.h"
#include "tools/DragTool.h"
#include "../support/ToolChainProbes.h"
#include "effects/ScaleTo.h"
#include "effects/ScaleUpDown.h"
#include "platform/components/MeshRenderer.h"
#include "tools/DragBloodCleaner.h"
#include "tools/DragCreame.h"
#include "tools/DragDirtCleaner.h"
#include "tools/DragTissue.h"
#include "tools/DragTissueM.h"

namespace sw::testing {
namespace {

// Picks which tool build() wires up. The kinds differ in shape: Tissue lives in a box, TissueM and
// DirtCleaner rub with a separate in-hand child, and BloodCleaner works on one wound instead of a
// container of spots.
enum class Rubber { Tissue, TissueM, DirtCleaner, BloodCleaner };

struct RubCase {
  const char* name;
  Rubber kind;
  int spots;    // the tool's fixed count
  Vec3 home;    // where a release sends it (DragTissue: a local position in its box)
  float restZ;  // its angle after a release
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RubCase; without it a failing case is printed as raw bytes.
void PrintTo(const RubCase& c, std::ostream* os) { *os << c.name; }

// restZ is compared with a signed angle, hence -39 and not 321. The dirt cleaner's home is what a
// release is checked against; build() starts that tool at DragTissueM::kHome.
const RubCase kRubbers[] = {
    {"DragTissue", Rubber::Tissue, 2, DragTissue::kInBox, 0},
    {"DragTissueM", Rubber::TissueM, 2, DragTissueM::kHome, 0},
    {"DragDirtCleaner", Rubber::DirtCleaner, 3, {0, -3.92f, 0}, 0},
    {"DragBloodCleaner", Rubber::BloodCleaner, 1, DragBloodCleaner::kHome, -39},
};

// Indexed by spot number, and used for the spots and their pointers alike. The places are 3 or
// more apart in x, so a rub part centred on one spot does not reach its neighbour.
const Vec3 kSpotAt[] = {{-3, 1, 0}, {3, 1, 0}, {0, 2, 0}};

/// A rubbing tool at its home with its spots (opacity 1) above it, their pointers, the bar
/// (hidden, fill as child 0), the next tool inactive off screen and hidden particles.
/// `spots` and `pointers` below the tool's count make a scene that falls short.
class RubbingWorld : public ToolWorld {
 protected:
  // The finger holds the tool off its rub part, so that the press reaches the tool.
  static constexpr Vec3 kGrab{0.4f, -0.4f, 0};

  // Builds the whole scene for one tool and must run before any other helper, since the object
  // pointers are set here. Targets are made before the tool component, because its references are
  // filled from them. withRubChild matters to the blood cleaner only.
  void build(Rubber k, int spots, int pointers, bool withRubChild = true) {
    kind = k;
    stars = &object("Stars", {}, nullptr, false);
    burst = &add<BurstProbe>(*stars);
    next = &object("Next", {8, -3}, nullptr, false);
    pbar = &object("Pbar", {0, 3.5f}, nullptr, false);
    fill = &object("Fill", {}, pbar);
    // The fill starts half full so that a tool that fails to empty it at start is noticed: fillY()
    // would read 0.5 instead of 0.
    fill->setLocalScale({1, 0.5f, 1});
    // The wound is itself the only spot, so there is no container. The null holder is what
    // spotAt() tests to tell this scene from the others, and the spots and pointers arguments go
    // unused.
    if (k == Rubber::BloodCleaner) {
      holder = nullptr;
      wound = &spot("Wound", kSpotAt[0], nullptr);
      pointers_ = &object("Pointer", kSpotAt[0], nullptr, false);
    } else {
      holder = &object("Spots");
      for (int i = 0; i < spots; ++i) spot("Spot", kSpotAt[i], holder);
      pointers_ = &object("Pointers", {}, nullptr, false);
      // Only the first pointer starts active, so a test can see the second one being switched on
      // when the first spot is clean.
      for (int i = 0; i < pointers; ++i) object("SpotPointer", kSpotAt[i], pointers_, i == 0);
    }
    if (k == Rubber::Tissue) {
      box = &object("TissueBox", {-5, -3});
      // The pulse gives the tissue test something to measure: the box's scale changes while the
      // tissue waits and stands still while it is held.
      add<ScaleUpDown>(*box, [](ScaleUpDown& s) {
        s.xScale = 1.2f;
        s.yScale = 1.2f;
        s.time = 0.5f;
      });
      tool = &boxed("Tissue", DragTissue::kInBox, box, {1.2f, 1.2f, 1});
      // The tissue begins with its picture off, as it lies in the box; picking it up is expected
      // to switch the picture on.
      add<MeshRenderer>(*tool, [](MeshRenderer& m) { m.setEnabledSilently(false); });
    } else {
      const Vec3 home = k == Rubber::BloodCleaner ? DragBloodCleaner::kHome : DragTissueM::kHome;
      tool = &boxed("Cleaner", home, nullptr, {1.2f, 1.2f, 1});
      add<MeshRenderer>(*tool);
      // Only the tools without a box get this hint. For Tissue the pointer stays null, so tests
      // must not touch hint for that kind.
      hint = &add<ScaleTo>(*tool);
    }
    sound(*tool, "rub");
    if (k == Rubber::TissueM || k == Rubber::DirtCleaner) {
      rubPart = &boxed("InHand", {}, tool, {0.4f, 0.4f, 1}, true, false);
    } else if (k == Rubber::BloodCleaner && withRubChild) {
      // The soaking part sits 0.4 above the tool's centre and starts fully transparent, so its
      // gain in opacity per rub step can be read directly.
      rubPart = &boxed("Soak", {0, 0.4f, 0}, tool, {0.4f, 0.4f, 1});
      sprite(*rubPart, 0);
    } else {
      // The tissue rubs with its own body. A blood cleaner built without its child also lands
      // here, so that rubPartTo() still has a position to aim with.
      rubPart = tool;
    }
    switch (k) {
      case Rubber::Tissue:
        rubber = &add<DragTissue>(*tool, [&](DragTissue& t) {
          t.TissueBox = box->ref();
          t.Blood = holder->ref();
          t.Bandage = next->ref();
          t.DustPointers = pointers_->ref();
          t.Particles = stars->ref();
          t.Pbar = pbar->ref();
        });
        break;
      case Rubber::TissueM:
        rubber = &add<DragTissueM>(*tool, [&](DragTissueM& t) {
          t.Water = holder->ref();
          t.CottonBud = next->ref();
          t.TissueAfterPick = rubPart->ref();
          t.StarParticles = stars->ref();
          t.Pointers = pointers_->ref();
          t.Pbar = pbar->ref();
        });
        break;
      case Rubber::DirtCleaner:
        rubber = &add<DragDirtCleaner>(*tool, [&](DragDirtCleaner& t) {
          t.Dirt = holder->ref();
          t.BudAfterPick = rubPart->ref();
          t.NextTool = next->ref();
          t.Pointers = pointers_->ref();
          t.StarParticles = stars->ref();
          t.Pbar = pbar->ref();
        });
        break;
      case Rubber::BloodCleaner:
        rubber = &add<DragBloodCleaner>(*tool, [&](DragBloodCleaner& t) {
          t.Wound = wound->ref();
          t.Picker = next->ref();
          t.Pointer = pointers_->ref();
          t.Particles = stars->ref();
          t.Pbar = pbar->ref();
        });
        break;
    }
    // One step lets the tool run its start before the finger arrives; the tests read the emptied
    // bar straight after build().
    steps(1);
  }
  GameObject& spot(const char* name, Vec3 at, GameObject* parent) {
    GameObject& s = boxed(name, at, parent, {0.6f, 0.6f, 1});
    sprite(s, 1);
    return s;
  }

  // Spots are looked up by child index, which holds only while cleaned spots stay in the
  // container. Once the last spot is clean the container is destroyed, so this must not be called
  // after the hand-over of a tool that has one.
  GameObject& spotAt(int i) { return holder ? holder->child(i) : *wound; }
  // The object must carry a SpriteRenderer; the result of the lookup is used unchecked.
  float alpha(GameObject& o) { return o.getComponent<SpriteRenderer>()->color.a; }
  float fillY() { return fill->localScale().y; }
  bool soundOn() { return tool->getComponent<AudioSource>()->enabled(); }
  /// The spot the tool works on now (the wound for the blood cleaner).
  int current() {
    // The casts are unchecked and rely on kind and rubber having been set together in build(). The
    // blood cleaner has no spot counter to read here, so its isDone flag stands in as 0 or 1.
    switch (kind) {
      case Rubber::Tissue: return static_cast<DragTissue*>(rubber)->count;
      case Rubber::TissueM: return static_cast<DragTissueM*>(rubber)->count;
      case Rubber::DirtCleaner: return static_cast<DragDirtCleaner*>(rubber)->count;
      case Rubber::BloodCleaner: return rubber->isDone ? 1 : 0;
    }
    return -1;
  }

  // Aims from the tool's present position, so it works at home, in the box or wherever the tool
  // has moved to.
  void pickUp() { press(tool->position() + kGrab); }
  /// One drag event that puts the rub part on `w`.
  void rubPartTo(Vec3 w) { dragTo(w - (rubPart->position() - tool->position()) + kGrab); }
  /// Rubs spot i from opacity 1 until it is clean: 101 rub steps and the one that finds it
  /// clean.
  void cleanSpot(int i) {
    rubPartTo(spotAt(i).position());
    // The drag above is already the first rub step, so 101 more events make 102: 101 rubs and the
    // clean step. A hundred steps of 0.01 are not enough, because float rounding leaves the
    // opacity just above 0; the next step takes it to about -0.01.
    hold(101);
  }

  Rubber kind{};
  // Borrowed pointers that dangle once a tool destroys its scenery. Tests therefore take an
  // ObjectRef before the hand-over and ask that afterwards. holder and wound exclude each other,
  // and box is set for Tissue only.
  GameObject *stars, *next, *pbar, *fill, *holder = nullptr, *wound = nullptr, *pointers_, *box = nullptr;
  GameObject *tool, *rubPart;
  BurstProbe* burst = nullptr;
  ScaleTo* hint = nullptr;
  RubbingTool* rubber = nullptr;
};

// Gives each row a complete scene, with as many pointers as spots, so the shared behaviour can be
// tested without the shortage handling getting in the way.
class EachRubber : public RubbingWorld, public ::testing::WithParamInterface<RubCase> {
 protected:
  void SetUp() override {
    // The base set-up comes first because build() creates its objects in the world it prepares.
    RubbingWorld::SetUp();
    build(GetParam().kind, GetParam().spots, GetParam().spots);
  }
};

TEST_P(EachRubber, ASpotFromFullOpacityTakes101RubStepsThenOneMoreEventCleansIt) {
  EXPECT_EQ(fillY(), 0) << "the start empties the bar";
  pickUp();
  // A place clear of all the spots: the drag event alone must show the bar without moving the
  // fill.
  rubPartTo({5, 0, 0});
  EXPECT_TRUE(pbar->activeSelf()) << "held, the bar shows";
  EXPECT_EQ(fillY(), 0) << "off the spot nothing is rubbed";

  GameObject& first = spotAt(0);
  rubPartTo(first.position());
  // Together with the drag onto the spot this makes 101 rub steps: opacity 1 - 1.01 = -0.01 and
  // fill 1.01. Neither value is clamped, so both overshoot by one step.
  hold(100);
  EXPECT_NEAR(alpha(first), -0.01f, 1e-4f) << "101 rub steps";
  EXPECT_NEAR(fillY(), 1.01f, 1e-4f);
  EXPECT_EQ(current(), 0) << "not clean until the next event finds it at or below 0";
  hold(1);
  EXPECT_EQ(current(), 1);
  // The blood cleaner has a single spot, so cleaning it finishes the tool and the bar goes. The
  // others still have spots left and start the bar again from empty.
  if (GetParam().kind == Rubber::BloodCleaner) {
    EXPECT_FALSE(pbar->activeSelf()) << "the clean step hides the bar";
  } else {
    EXPECT_FLOAT_EQ(fillY(), 0) << "the clean step empties the bar";
  }
  EXPECT_TRUE(errors().empty());
}

TEST_P(EachRubber, LetGoAwayItGoesHomeInItsRestPose) {
  const RubCase& c = GetParam();
  pickUp();
  rubPartTo({5, 1, 0});
  release();
  // Time for the drift home to end; position and angle are only checked once the tool is at rest.
  seconds(0.5);
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, DragTool::kMissSound) << "rubbed nothing: a miss";
  // The tissue is a child of its box, so its home is a local position. It also has no hint to
  // check.
  if (c.kind == Rubber::Tissue) {
    expectNear(tool->localPosition(), c.home, "in the box");
  } else {
    expectNear(tool->position(), c.home, "home");
    EXPECT_TRUE(hint->enabled());
  }
  EXPECT_NEAR(signedZDeg(*tool), c.restZ, 1e-3f);
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_FALSE(pointers_->activeSelf());
  EXPECT_EQ(tool->getComponent<MeshRenderer>()->enabled(), c.kind != Rubber::Tissue) << "own picture";
  if (c.kind == Rubber::TissueM || c.kind == Rubber::DirtCleaner) {
    EXPECT_FALSE(rubPart->activeSelf()) << "in-hand picture hidden";
  }
  EXPECT_TRUE(errors().empty());
}

TEST_P(EachRubber, LetGoInTheMiddleKeepsTheFadeAndTheBarHidesUntilTheNextRub) {
  pickUp();
  rubPartTo(spotAt(0).position());
  // With the drag before it this is 50 rub steps, so opacity and fill both stand at 0.5 when the
  // finger lets go.
  hold(49);
  release();
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_FALSE(pointers_->activeSelf());
  EXPECT_FALSE(soundOn());
  // The wait also shows that neither the fade nor the fill drifts back while the tool returns.
  seconds(0.5);
  EXPECT_NEAR(alpha(spotAt(0)), 0.5f, 1e-4f);
  EXPECT_NEAR(fillY(), 0.5f, 1e-4f);

  pickUp();
  EXPECT_FALSE(pbar->activeSelf()) << "shown by the first drag event";
  // This single event is rub step 51, giving opacity 0.49 and fill 0.51.
  rubPartTo(spotAt(0).position());
  EXPECT_TRUE(pbar->activeSelf());
  EXPECT_NEAR(alpha(spotAt(0)), 0.49f, 1e-4f) << "the fade goes on from where it stopped";
  EXPECT_NEAR(fillY(), 0.51f, 1e-4f);
}

TEST_P(EachRubber, ASpotAlreadyClearIsCleanAtTheFirstEventOverIt) {
  auto* s = spotAt(0).getComponent<SpriteRenderer>();
  // Starting at 0 sends the very first event into the clean step. The opacity staying exactly 0
  // shows that the tool tests for clean before it subtracts.
  s->color.a = 0;
  pickUp();
  rubPartTo(spotAt(0).position());
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(s->color.a, 0) << "no rub step on a clean spot";
}

// The row's name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rubbers, EachRubber, ::testing::ValuesIn(kRubbers),
                         [](const ::testing::TestParamInfo<RubCase>& i) { return std::string(i.param.name); });

// --- each tool's spots, pointers and hand-over ---------------------------------------------------

using RubbingChain = RubbingWorld;

TEST_F(RubbingChain, TissueMovesThePointerToSpotOneThenBringsTheCottonBudAndLeaves) {
  build(Rubber::TissueM, 2, 2);
  pointers_->child(1).setActive(false);
  pickUp();
  EXPECT_FALSE(hint->enabled());
  EXPECT_FALSE(tool->getComponent<MeshRenderer>()->enabled()) << "own picture hidden";
  EXPECT_TRUE(rubPart->activeSelf()) << "in-hand picture shown";
  EXPECT_TRUE(pointers_->activeSelf());

  cleanSpot(0);
  EXPECT_FALSE(pointers_->child(0).activeSelf());
  EXPECT_TRUE(pointers_->child(1).activeSelf());
  EXPECT_FALSE(pbar->activeSelf()) << "hidden until the next drag event";
  // Taken before the last spot is cleaned, because that step destroys the water container and
  // starts the tool on its way out.
  const ObjectRef toolRef = tool->ref(), waterRef = holder->ref();
  cleanSpot(1);
  EXPECT_TRUE(rubber->isDone);
  EXPECT_FALSE(pointers_->child(1).activeSelf());
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_EQ(burst->starts, 1);
  EXPECT_FALSE(soundOn());
  ASSERT_TRUE(next->activeSelf());
  EXPECT_FALSE(waterRef.get()) << "the water spots go";
  hold(10);
  release();  // a finished tool ignores the finger
  // The exit runs in two halves: the tool has slid aside after the first 0.5 s, and the next tool
  // reaches the middle after the second. Only then is the old tool destroyed.
  seconds(0.5);
  EXPECT_NEAR(tool->position().x, Camera::offStageX(engine, DragTool::kAsideX), 1e-4f);
  seconds(0.5);
  EXPECT_NEAR(next->position().x, 0, 1e-4f);
  EXPECT_FALSE(toolRef.get()) << "destroyed when the cotton bud is in place";
  EXPECT_TRUE(errors().empty());
}

TEST_F(RubbingChain, DirtCleanerKeepsTheBarUpAndWalksItsOnePointerOverThreeSpots) {
  // One pointer is enough for this tool: it is moved from spot to spot instead of switching
  // between several.
  build(Rubber::DirtCleaner, 3, 1);
  pickUp();
  // Stops before the last spot, as kSpotAt[i + 1] needs a following spot and cleaning the third
  // one destroys the container and the pointers.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("spot " + std::to_string(i));
    cleanSpot(i);
    EXPECT_TRUE(pbar->activeSelf()) << "the bar stays up, empty";
    expectNear(fill->localScale(), {1, 0, 1}, "empty fill");
    expectNear(pointers_->child(0).position(), kSpotAt[i + 1], "pointer on the next spot");
    EXPECT_FALSE(rubber->isDone);
  }
  const ObjectRef toolRef = tool->ref(), dirtRef = holder->ref(), pointersRef = pointers_->ref();
  cleanSpot(2);
  EXPECT_TRUE(rubber->isDone);
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_EQ(burst->starts, 1);
  EXPECT_FALSE(dirtRef.get());
  EXPECT_FALSE(pointersRef.get());
  ASSERT_TRUE(next->activeSelf());
  seconds(1);
  EXPECT_NEAR(next->position().x, 0, 1e-4f);
  EXPECT_FALSE(toolRef.get());
  EXPECT_TRUE(errors().empty());
}

TEST_F(RubbingChain, TissueGoesBackIntoItsBoxAndTheBoxLeavesWithItForTheBandage) {
  build(Rubber::Tissue, 2, 2);
  pointers_->child(1).setActive(false);
  // Compares the box's scale before and after two steps. Each call therefore moves the scene on by
  // two steps, and the exact comparison treats the slightest pulse as not frozen.
  const auto frozen = [this] {
    const Vec3 before = box->localScale();
    steps(2);
    return box->localScale() == before;
  };
  EXPECT_FALSE(frozen()) << "the box pulses while the tissue waits";
  pickUp();
  EXPECT_TRUE(tool->getComponent<MeshRenderer>()->enabled()) << "the tissue shows in the hand";
  EXPECT_TRUE(pointers_->activeSelf());
  EXPECT_TRUE(frozen()) << "the box's pulse waits while the tissue is held";
  rubPartTo({5, 0, 0});
  release();
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, DragTool::kMissSound) << "a drop that does nothing says so";
  seconds(DragTool::kDriftSeconds + 0.05);
  expectNear(tool->localPosition(), DragTissue::kInBox, "drifted back into the box");
  EXPECT_FALSE(tool->getComponent<MeshRenderer>()->enabled());
  EXPECT_FALSE(pointers_->activeSelf());
  EXPECT_FALSE(frozen()) << "the box pulses again";

  pickUp();
  cleanSpot(0);
  EXPECT_TRUE(pointers_->child(1).activeSelf());
  // The box, the tissue inside it and the pointers all go during the hand-over, so their fate can
  // only be followed through references taken now.
  const ObjectRef boxRef = box->ref(), tissueRef = tool->ref(), pointersRef = pointers_->ref();
  cleanSpot(1);
  EXPECT_TRUE(rubber->isDone);
  EXPECT_TRUE(stars->activeSelf());
  EXPECT_FALSE(pointersRef.get()) << "the spot pointers go";
  ASSERT_TRUE(next->activeSelf());
  release();
  seconds(1);
  EXPECT_NEAR(next->position().x, 0, 1e-4f);
  EXPECT_FALSE(boxRef.get()) << "the box is destroyed when its slide ends";
  EXPECT_FALSE(tissueRef.get()) << "with the tissue in it";
  EXPECT_TRUE(errors().empty());
}

TEST_F(RubbingChain, BloodCleanerSoundsOnTheWoundOnlyAndIgnoresTheFingerOnItsWayOut) {
  build(Rubber::BloodCleaner, 1, 0);
  pickUp();
  EXPECT_TRUE(pointers_->activeSelf()) << "its pointer shows on pick-up";
  rubPartTo({5, 0, 0});
  EXPECT_FALSE(soundOn());
  rubPartTo(wound->position());
  EXPECT_TRUE(soundOn());
  EXPECT_FALSE(pointers_->activeSelf()) << "the pointer goes when the wound is reached";
  // Ten rub steps so far, counting the drag onto the wound: 10 x 0.003 = 0.03 for the soaking
  // part, and the wound is down to 0.9.
  hold(9);
  EXPECT_NEAR(alpha(*rubPart), 0.03f, 1e-5f) << "0.003 more opaque per rub step";
  rubPartTo({5, 0, 0});
  EXPECT_FALSE(soundOn());
  // Dragging over the switched-off wound must not count as a rub, which the unchanged 0.9 below
  // confirms. The finger then stays there, so switching the wound on again lets hold() carry on
  // rubbing.
  wound->setActive(false);
  rubPartTo(wound->position());
  EXPECT_FALSE(soundOn()) << "an inactive wound is no spot";
  EXPECT_NEAR(alpha(*wound), 0.9f, 1e-4f);
  wound->setActive(true);

  // 10 + 91 = 101 rub steps, which leaves the wound at or below 0 but not yet recognised as clean.
  hold(91);  // the rest of its 101 rub steps
  EXPECT_FALSE(rubber->isDone);
  hold(1);  // and the clean step
  EXPECT_TRUE(rubber->isDone);
  EXPECT_FALSE(soundOn());
  EXPECT_FALSE(wound->activeSelf());
  // Rubbing alone would bring the soaking part only to 101 x 0.003 = 0.303, so the clean step has
  // to set full opacity itself.
  EXPECT_EQ(alpha(*rubPart), 1) << "fully opaque when the wound is clean";
  EXPECT_FALSE(pbar->activeSelf());
  ASSERT_TRUE(next->activeSelf());

  // Picked up again on its way out: nothing, and the slide that ends the tool goes on.
  release();
  // Stops partway through the exit, while the tool still exists and can be pressed.
  seconds(0.5);
  const float x = tool->position().x;
  press(tool->position() + kGrab);
  EXPECT_FALSE(pointers_->activeSelf());
  steps(2);
  EXPECT_LT(tool->position().x, x) << "still sliding out";
  release();
  // The tool is still alive here, so valid references can be taken before the rest of the slide
  // removes it along with the wound and its pointer.
  const ObjectRef toolRef = tool->ref(), woundRef = wound->ref(), pointerRef = pointers_->ref();
  seconds(0.5);
  EXPECT_NEAR(next->position().x, 0, 1e-4f);
  EXPECT_TRUE(stars->activeSelf());
  EXPECT_FALSE(toolRef.get());
  EXPECT_FALSE(woundRef.get());
  EXPECT_FALSE(pointerRef.get());
  EXPECT_TRUE(errors().empty());
}

// --- scenes that lack what the rubbing tool counts ---------------------------------------------------

struct ShortRub {
  const char* name;
  Rubber kind;
  int spots, pointers;
  bool rubChild;
  const char* line;
};
void PrintTo(const ShortRub& c, std::ostream* os) { *os << c.name; }

// Each row falls short in exactly one count, so exactly one line is expected. The text is matched
// in full, including the object's name and the choice between child and children.
const ShortRub kShortRubs[] = {
    {"TissueWithOneBloodSpot", Rubber::Tissue, 1, 2, true,
     "DragTissue on \"Tissue\": Blood has 1 child, 2 needed; the tool will not finish"},
    {"TissueMWithOnePointer", Rubber::TissueM, 2, 1, true,
     "DragTissueM on \"Cleaner\": Pointers has 1 child, 2 needed; the tool will not finish"},
    {"DirtCleanerWithTwoSpots", Rubber::DirtCleaner, 2, 1, true,
     "DragDirtCleaner on \"Cleaner\": Dirt has 2 children, 3 needed; the tool will not finish"},
    {"BloodCleanerWithoutItsRubPart", Rubber::BloodCleaner, 1, 0, false,
     "DragBloodCleaner on \"Cleaner\": its own object has 0 children, 1 needed; the tool will not finish"},
};

// Has no set-up of its own, so the test body must call build() with the row's counts before using
// the finger.
class ShortRubbingScene : public RubbingWorld, public ::testing::WithParamInterface<ShortRub> {};

TEST_P(ShortRubbingScene, NeverFinishesAndSaysWhyInOneLine) {
  const ShortRub& c = GetParam();
  build(c.kind, c.spots, c.pointers, c.rubChild);
  // The second round shows that the message is not logged again on another pick-up. Each round
  // rubs long enough to clean every spot present if the tool worked.
  for (int round = 0; round < 2; ++round) {
    pickUp();
    for (int i = 0; i < c.spots; ++i) cleanSpot(i);
    hold(20);
    release();
    seconds(0.5);
  }
  EXPECT_FALSE(rubber->isDone);
  EXPECT_FALSE(next->activeSelf());
  // An exact comparison, since a tool that is short of something must not take even one rub step.
  EXPECT_EQ(alpha(spotAt(0)), 1) << "nothing is rubbed";
  EXPECT_EQ(logCount(c.line), 1u);
  // Rules out any further line, such as a second complaint in other words.
  EXPECT_EQ(logs().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Rubbers, ShortRubbingScene, ::testing::ValuesIn(kShortRubs),
                         [](const ::testing::TestParamInfo<ShortRub>& i) { return std::string(i.param.name); });

// --- DragCreame -----------------------------------------------------------------------------------

class CreameTest : public ToolWorld {
 protected:
  // Without the cream the tube has no children at all, which is the shortage the last test needs.
  // The scene is otherwise the same.
  void build(bool withCream) {
    wound = &boxed("Wound", {-2, 1}, nullptr, {0.6f, 0.6f, 1});
    blanket = &object("Blanket", {8, -2}, nullptr, false);
    pointer = &object("Pointer", {-2, 1}, nullptr, false);
    stars = &object("Stars", {}, nullptr, false);
    tube = &boxed("Tube", DragCreame::kHome, nullptr, {1.2f, 1.2f, 1});
    // Starts below full size so that growing to 1 in the hand can be seen.
    tube->setLocalScale({0.8f, 0.8f, 0.8f});
    if (withCream) cream = &object("Cream", {}, tube, false);
    sound(*tube, "squeeze");
    hint = &add<ScaleTo>(*tube);
    tool = &add<DragCreame>(*tube, [this](DragCreame& c) {
      c.Wound = wound->ref();
      c.Blanket = blanket->ref();
      c.Pointer = pointer->ref();
      c.Particles = stars->ref();
    });
    // Lets the tool run its start before the first press.
    steps(1);
  }
  static constexpr Vec3 kGrab{0.3f, 0.3f, 0};
  void pickUp() { press(tube->position() + kGrab); }
  // Adding the grab offset cancels the one used in pickUp(), so the tube itself, not the finger,
  // ends up at w.
  void tubeTo(Vec3 w) { dragTo(w + kGrab); }

  GameObject *wound, *blanket, *pointer, *stars, *tube, *cream = nullptr;
  ScaleTo* hint = nullptr;
  DragCreame* tool = nullptr;
};

TEST_F(CreameTest, LetGoAwayItReturnsToItsRestAngleAndReady) {
  build(true);
  pickUp();
  EXPECT_TRUE(pointer->activeSelf());
  EXPECT_FALSE(hint->enabled());
  seconds(0.2);
  expectNear(tube->localScale(), {1, 1, 1}, "full size in the hand");
  tubeTo({4, 1, 0});
  release();
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_TRUE(hint->enabled());
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, DragTool::kMissSound) << "a drop that does nothing says so";
  seconds(DragTool::kDriftSeconds + 0.05);

  expectNear(tube->position(), DragCreame::kHome, "home");
  // The rest angle is 331 degrees, and signedZDeg() reports it as 331 - 360 = -29.
  EXPECT_NEAR(signedZDeg(*tube), 331 - 360, 1e-3f);
  EXPECT_FALSE(tool->isCollide);
}

TEST_F(CreameTest, OneTouchSettlesItBesideTheWoundThenTheBlanketComesAndTheTubeGoes) {
  build(true);
  pickUp();
  // One drag event onto the wound is the whole treatment; unlike the rubbing tools it needs no
  // holding.
  tubeTo({-2, 1, 0});
  EXPECT_TRUE(tool->isCollide);
  EXPECT_TRUE(tool->isDrag);
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_TRUE(tube->getComponent<AudioSource>()->enabled()) << "sound on";
  EXPECT_TRUE(cream->activeSelf());
  tubeTo({4, 0, 0});  // the latch: no follow
  release();          // done: no return
  seconds(0.2);
  // The wound is at (-2, 1), so the tube settles at (-2 + 1, 1 + 1.8) = (-1, 2.8), although the
  // finger has since dragged towards (4, 0).
  expectNear(tube->position(), {-1, 2.8f, 0}, "1 right of and 1.8 above the wound");
  EXPECT_NEAR(signedZDeg(*tube), 0, 1e-3f);

  pickUp();  // ignored after the touch
  EXPECT_FALSE(pointer->activeSelf());
  release();
  // 0.2 s and 2.7 s make about 2.9 s since the touch, just short of the 3 s delay; the next 0.2 s
  // passes it.
  seconds(2.7);
  EXPECT_FALSE(blanket->activeSelf()) << "not before 3 s";
  seconds(0.2);
  EXPECT_TRUE(blanket->activeSelf());
  EXPECT_TRUE(stars->activeSelf());
  // Taken while the tube still exists; it is destroyed by the end of the second half second below.
  const ObjectRef tubeRef = tube->ref();
  seconds(0.5);
  EXPECT_NEAR(tube->position().x, Camera::offStageX(engine, DragTool::kAsideX), 1e-4f);
  seconds(0.5);
  EXPECT_NEAR(blanket->position().x, 0, 1e-4f);
  EXPECT_FALSE(tubeRef.get()) << "destroyed when the blanket is in place";
  EXPECT_TRUE(errors().empty());
}

TEST_F(CreameTest, WithoutItsCreamPictureItNeverTouchesAndSaysSoOnce) {
  build(false);
  for (int round = 0; round < 2; ++round) {
    pickUp();
    tubeTo({-2, 1, 0});
    release();
    seconds(0.3);
  }
  EXPECT_FALSE(tool->isCollide);
  // Longer than the 3 s a real touch takes to bring the blanket, so a touch that had been
  // registered by mistake would show.
  seconds(4);
  EXPECT_FALSE(blanket->activeSelf());
  EXPECT_EQ(logCount("DragCreame on \"Tube\": its own object has 0 children, 1 needed; the tool will not finish"), 1u);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace sw::testing
