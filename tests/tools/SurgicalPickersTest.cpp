// The three pin pickers (DragPicker, DragPickerM, DragPinPicker) played with the finger: pins
// taken one by one and laid in the tray, the one finish and hand-over to the next tool, the
// poses and tray moves of pick-up and release, and scenes that lack what the picker counts.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../support/ToolWorld.h"
#include "tools/DragTool.h"
#include "../support/ToolChainProbes.h"
#include "effects/ScaleTo.h"
#include "platform/components/MeshRenderer.h"
#include "tools/DragPicker.h"
#include "tools/DragPickerM.h"
#include "tools/DragPinPicker.h"

namespace sw::testing {
namespace {

// Selects the component that build() adds, and in the tests the few expectations in which the
// pickers differ.
enum class Kind { Picker, PickerM, PinPicker };

/// One picker as the scene sets it, with what it must do.
struct Variant {
  const char* name;
  Kind kind;
  bool flag;  // isKneeOp for DragPicker, isCleaning for DragPinPicker
  // The angles are compared with signedZDeg, so a turn to 217 degrees is written as 217 - 360 =
  // -143. trayInX is where the tray stands while the picker is held.
  float pickUpZ, releaseZ, trayInX;
  Vec3 home;
  // The x at which the next tool must stand once the picker has gone.
  float nextX;
  float restScale;  // 0: the release keeps the scale
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages; without
// it a failing case would be shown as raw bytes.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

// The order matters: the scan tests and the short scenes pick entries by index, so a new variant
// belongs at the end.
const Variant kVariants[] = {
    {"DragPicker", Kind::Picker, false, 178, 217 - 360, -1.8f, DragPicker::kHome, 0, 0},
    {"DragPickerKnee", Kind::Picker, true, -45, -18, -1.8f, DragPicker::kHome, 0, 0},
    {"DragPickerM", Kind::PickerM, false, 0.7f, 0, -1.8f, {0, -4.11f, 0}, 0, 0},
    {"DragPinPicker", Kind::PinPicker, false, 0, -18, -2.1f, DragPinPicker::kHome, 0, 0},
    {"DragPinPickerCleaning", Kind::PinPicker, true, 0, 45, -2.1f, {1.93f, -3.35f, 0}, 2.23f, 0.8f},
};

/// Where the pins lie and what the tray and pointers hold.
struct Layout {
  std::vector<Vec3> pins{{-3, 2, 0}, {0, 2, 0}, {3, 2, 0}};
  // The pickers need at least one place per pin. Extra places do no harm, as the test with a
  // single pin shows.
  int trayChildren = 3;
  int pointerChildren = 3;  // DragPinPicker's pointers
  // An index into pins. -1 matches none of them, so by default every pin starts active.
  int inactivePin = -1;
};

/// A picker at its home with a tip at its centre, pins above it, the tray waiting at x = -5
/// at height -1, the next tool inactive off screen, particles and pointer(s) hidden.
class SurgicalPickerWorld : public ToolWorld {
 protected:
  // The tray moves in x only, so trayAt() can use this height for its pick-up place too.
  static constexpr float kTrayY = -1;
  // The finger holds the picker off its tip, so that the press reaches the picker.
  static constexpr Vec3 kGrab{0.3f, 0.45f, 0};

  // Keeps a copy of the variant, so the helpers and tests work alike in fixtures with and without
  // a test parameter.
  void build(const Variant& v, const Layout& l = {}) {
    variant = v;
    particles = &object("Particles", {}, nullptr, false);
    burst = &add<BurstProbe>(*particles);
    next = &object("Next", {8, -3}, nullptr, false);
    tray = &boxed("Tray", {-5, kTrayY}, nullptr, {1.5f, 1, 1});
    for (int k = 0; k < l.trayChildren; ++k) object("Laid", {}, tray, false);
    pins = &object("Pins");
    for (size_t k = 0; k < l.pins.size(); ++k)
      boxed("Pin", l.pins[k], pins, {0.4f, 0.4f, 1}, true, static_cast<int>(k) != l.inactivePin);
    // A single pointer for two of the pickers, but for DragPinPicker a parent with one pointer per
    // pin. It starts hidden either way.
    marker = &object(v.kind == Kind::PinPicker ? "Pointers" : "Pointer", {}, nullptr, false);
    if (v.kind == Kind::PinPicker)
      for (int k = 0; k < l.pointerChildren; ++k)
        object("PinPointer", k < static_cast<int>(l.pins.size()) ? l.pins[k] : Vec3{}, marker);
    picker = &boxed("Picker", v.home, nullptr, {1, 1.6f, 1});
    add<MeshRenderer>(*picker);
    hint = &add<ScaleTo>(*picker);
    // The tip moves with the picker as its child. It is the collider handed to the tool as
    // pickerCollider, so the tests steer it and not the picker's outline.
    tip = &boxed("Tip", {}, picker, {0.3f, 0.3f, 1});
    holding = &object("Holding", {}, picker, false);
    // Each case sets the fields its own class has and leaves the common ones to wire(). The tests
    // then work through the base class pointer.
    switch (v.kind) {
      case Kind::Picker:
        tool = &add<DragPicker>(*picker, [&](DragPicker& p) {
          p.Injection = next->ref();
          p.Particles = particles->ref();
          p.Pointer = marker->ref();
          p.isKneeOp = v.flag;
          wire(p);
        });
        break;
      case Kind::PickerM:
        // This picker is given no particles, which is why its burst count is expected to stay 0.
        tool = &add<DragPickerM>(*picker, [&](DragPickerM& p) {
          p.NextTool = next->ref();
          p.Pointer = marker->ref();
          wire(p);
        });
        break;
      case Kind::PinPicker:
        tool = &add<DragPinPicker>(*picker, [&](DragPinPicker& p) {
          p.Pointers = marker->ref();
          p.StarParticles = particles->ref();
          p.NextTool = next->ref();
          p.isCleaning = v.flag;
          wire(p);
        });
        break;
    }
    steps(1);
  }
  void wire(SurgicalPicker& p) {
    p.pickerCollider = tip->ref();
    p.Pins = pins->ref();
    p.PickerAfterPick = holding->ref();
    p.Tray = tray->ref();
  }

  /// Picks the picker up and waits until the tray is in its pick-up place.
  void pickUp() {
    // The press follows the picker's current position, so this works for each variant's home.
    press(picker->position() + kGrab);
    seconds(0.5);
  }
  /// Brings the tip to `w` in one drag event.
  void tipTo(Vec3 w) { dragTo(w + kGrab); }
  Vec3 trayAt() const { return {variant.trayInX, kTrayY, 0}; }
  // Counts the active children. They all start inactive, so this is the number of pins laid so
  // far.
  int laid() const {
    int n = 0;
    for (int k = 0; k < tray->childCount(); ++k) n += tray->child(k).activeSelf();
    return n;
  }
  bool ownPictureShown() const { return picker->getComponent<MeshRenderer>()->enabled(); }

  Variant variant{};
  GameObject *particles, *next, *tray, *pins, *marker, *picker, *tip, *holding;
  BurstProbe* burst = nullptr;
  ScaleTo* hint = nullptr;
  SurgicalPicker* tool = nullptr;
};

// Builds the scene from the test parameter, so every TEST_P below runs once for each entry of
// kVariants.
class EachPicker : public SurgicalPickerWorld, public ::testing::WithParamInterface<Variant> {
 protected:
  void SetUp() override {
    SurgicalPickerWorld::SetUp();
    build(GetParam());
  }
};

TEST_P(EachPicker, LaysThePinsInTheTrayOneByOneAndHandsOverOnceAfterTheLast) {
  // Most variants destroy Pins at the finish, so its fate is read through a reference taken
  // beforehand and not through the raw pointer.
  const ObjectRef pinsRef = pins->ref();
  pickUp();
  tipTo(trayAt());
  EXPECT_EQ(laid(), 0) << "over the tray with nothing held, nothing changes";
  EXPECT_FALSE(holding->activeSelf());

  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("pin " + std::to_string(k));
    // The list of sounds only grows during the test, so its earlier size tells whether this take
    // added one.
    const size_t beforeTake = audio.played().size();
    tipTo(pins->child(k).position());
    EXPECT_FALSE(pins->child(k).activeSelf()) << "taken";
    ASSERT_GT(audio.played().size(), beforeTake) << "a take is heard";
    EXPECT_EQ(audio.played().back().clip, SurgicalPicker::kPickSound);
    EXPECT_TRUE(holding->activeSelf());
    EXPECT_FALSE(ownPictureShown());
    EXPECT_EQ(tool->count, k + 1);
    if (variant.kind == Kind::PinPicker) {
      EXPECT_FALSE(marker->child(k).activeSelf()) << "its pointer goes";
    }
    EXPECT_EQ(laid(), k);
    if (k < 2) {
      // Leads the tip over empty space and then over the next pin while this one is still held.
      // Skipped for the last pin, which has no next one.
      tipTo({5, 0, 0});
      tipTo(pins->child(k + 1).position());
      EXPECT_TRUE(pins->child(k + 1).activeSelf()) << "a held pin blocks the next take";
    }
    // Also the index of the first sound the drop adds, which must be the clink of the tray; a
    // chime comes after it.
    const size_t heard = audio.played().size();
    tipTo(trayAt());
    EXPECT_EQ(laid(), k + 1);
    // The tweezers that leave no stars chime for the whole tray after its last clink.
    const bool chimes = variant.kind == Kind::PickerM && k == 2;
    ASSERT_EQ(audio.played().size(), heard + 1 + (chimes ? 1 : 0)) << "each piece laid in the tray is heard";
    EXPECT_EQ(audio.played()[heard].clip, SurgicalPicker::kInTraySound);
    EXPECT_EQ(audio.played()[heard].object, "Tray");
    if (chimes) {
      EXPECT_EQ(audio.played().back().clip, DragTool::kDoneSound);
    }
    EXPECT_FALSE(holding->activeSelf());
    EXPECT_TRUE(ownPictureShown());
    // Compared on every turn, so finishing a pin too early fails just as not finishing does.
    EXPECT_EQ(tool->isDone, k == 2);
    EXPECT_EQ(next->activeSelf(), k == 2);
  }

  // The drop of the last pin: the scan's later indices find the tray again, yet one finish.
  const int bursts = variant.kind == Kind::PickerM ? 0 : 1;  // DragPickerM has no particles
  EXPECT_EQ(burst->starts, bursts);
  if (variant.kind != Kind::PinPicker) {
    EXPECT_FALSE(marker->activeSelf()) << "pointer hidden at the finish";
  }
  // The left side is true when Pins is gone. DragPickerM must keep it and the other pickers must
  // not.
  EXPECT_EQ(!pinsRef.get(), variant.kind != Kind::PickerM) << "Pins destroyed by the finish";
  const ObjectRef pickerRef = picker->ref(), trayRef = tray->ref();
  tipTo({5, 0, 0});
  release();
  // A normal release turns the picker to releaseZ, so the lack of a turning tween shows that this
  // one was ignored.
  EXPECT_EQ(tweensOn(*picker, TweenKind::RotateTo), 0) << "a done picker ignores the release";
  seconds(0.5);
  EXPECT_NEAR(next->position().x, variant.nextX, 1e-4f);
  EXPECT_FALSE(pickerRef.get()) << "destroyed when the next tool is in place";
  EXPECT_FALSE(trayRef.get());
  EXPECT_EQ(burst->starts, bursts);
  // The text after the check is evaluated only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Reads the two poses of the variant table with no pin touched: count must still be 0 at the end.
TEST_P(EachPicker, PickUpTurnsItAndBringsTheTrayReleaseSendsBothBack) {
  press(picker->position() + kGrab);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_FALSE(hint->enabled());
  seconds(0.5);
  EXPECT_NEAR(signedZDeg(*picker), variant.pickUpZ, 1e-3f);
  EXPECT_NEAR(tray->position().x, variant.trayInX, 1e-4f);

  tipTo({5, 1, 0});
  release();
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_TRUE(hint->enabled());
  // Only the cleaning variant has a rest size, 0.8. For the others the 0 in the table means there
  // is nothing to compare.
  if (variant.restScale > 0) {
    EXPECT_NEAR(picker->localScale().x, variant.restScale, 1e-5f) << "rest size";
  }
  seconds(0.5);
  expectNear(picker->position(), variant.home, "home");
  EXPECT_NEAR(signedZDeg(*picker), variant.releaseZ, 1e-3f);
  EXPECT_NEAR(tray->position().x, -5, 1e-4f);
  EXPECT_EQ(tool->count, 0);
  EXPECT_TRUE(errors().empty());
}

// Putting a pin back has to undo the whole take: pin, picture, count and pointer. The second half
// proves it by playing on to a normal finish.
TEST_P(EachPicker, ReleasedHoldingAPinAwayFromTheTrayPutsItBack) {
  pickUp();
  tipTo(pins->child(0).position());
  ASSERT_TRUE(holding->activeSelf());
  tipTo({5, 0, 0});
  release();
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, DragTool::kMissSound) << "carried off and let go: \"not there\"";
  EXPECT_TRUE(pins->child(0).activeSelf()) << "the pin lies where it was taken";
  EXPECT_FALSE(holding->activeSelf());
  EXPECT_TRUE(ownPictureShown());
  // The take had raised this to 1, and putting the pin back lowers it again. Otherwise the finish
  // would come one pin early.
  EXPECT_EQ(tool->count, 0);
  if (variant.kind == Kind::PinPicker) {
    EXPECT_TRUE(marker->child(0).activeSelf()) << "its pointer is back";
  }
  seconds(0.5);
  expectNear(picker->position(), variant.home, "home, empty");
  EXPECT_NEAR(tray->position().x, -5, 1e-4f);

  // Taken again, it is laid in the tray's first place, and the next two finish the picker.
  for (int k = 0; k < 3; ++k) {
    pickUp();
    tipTo(pins->child(k).position());
    tipTo(trayAt());
    EXPECT_EQ(laid(), k + 1);
    // No release after the last pin, as the picker is done by then.
    if (k < 2) release();
  }
  EXPECT_TRUE(tool->isDone);
  EXPECT_TRUE(errors().empty());
}

// The laid pin and the carried one belong to the same hold, so the miss sound has to depend on
// what is in the hand at the release and not on an earlier success.
TEST_P(EachPicker, APieceCarriedOffAfterOneWasLaidIsStillANotThere) {
  pickUp();
  tipTo(pins->child(0).position());
  tipTo(trayAt());
  ASSERT_EQ(laid(), 1);
  tipTo(pins->child(1).position());
  ASSERT_TRUE(holding->activeSelf());
  tipTo({5, 0, 0});
  release();
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, DragTool::kMissSound) << "the laid one does not make this drop a step";
  EXPECT_TRUE(pins->child(1).activeSelf()) << "back where it was taken";
  // The laid pin stays counted, and only the one put back is taken off.
  EXPECT_EQ(tool->count, 1);
  seconds(0.5);
  expectNear(picker->position(), variant.home, "drifted home");
}

INSTANTIATE_TEST_SUITE_P(Pickers, EachPicker, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& i) { return std::string(i.param.name); });

// --- the scan's order within one drag event ------------------------------------------------------

using PickerScan = SurgicalPickerWorld;

TEST_F(PickerScan, ATipOverTwoPinsTakesTheFirstInIndexOrderOnly) {
  Layout l;
  l.pins = {{-1, 2, 0}, {-0.9f, 2, 0}, {3, 2, 0}};  // pins 0 and 1 under one tip
  build(kVariants[2], l);
  pickUp();
  // Halfway between the two pins, 0.05 from each centre. Tip and pin overlap up to 0.15 + 0.2 =
  // 0.35, so both are well under the tip.
  tipTo({-0.95f, 2, 0});
  // Five more events in the same place: holding pin 0 must go on blocking pin 1.
  hold(5);
  EXPECT_FALSE(pins->child(0).activeSelf());
  EXPECT_TRUE(pins->child(1).activeSelf()) << "not while pin 0 is held";
  EXPECT_EQ(tool->count, 1);
  tipTo(trayAt());
  tipTo({-0.95f, 2, 0});
  EXPECT_FALSE(pins->child(1).activeSelf()) << "taken once pin 0 lies in the tray";
  EXPECT_EQ(tool->count, 2);
}

TEST_F(PickerScan, ATipOverAPinAndTheTrayTakesAndDropsInOneEvent) {
  Layout l;
  // These are the trayInX of kVariants[0] and the tray's height, so pin and tray lie under the tip
  // together once the tray has arrived.
  l.pins[0] = {-1.8f, kTrayY, 0};  // on the tray's pick-up place
  build(kVariants[0], l);
  pickUp();
  tipTo(trayAt());
  EXPECT_FALSE(pins->child(0).activeSelf()) << "taken";
  EXPECT_EQ(laid(), 1) << "and dropped in the same event";
  EXPECT_FALSE(holding->activeSelf());
  // Two of the three pins are still to be taken.
  EXPECT_FALSE(tool->isDone);
}

TEST_F(PickerScan, WithOnePinTheFirstDropFinishes) {
  Layout l;
  // The tray and the pointers keep their three children, so this also covers a scene with more
  // places than pins.
  l.pins = {{-3, 2, 0}};
  build(kVariants[3], l);
  pickUp();
  tipTo(l.pins[0]);
  EXPECT_FALSE(tool->isDone);
  tipTo(trayAt());
  EXPECT_TRUE(tool->isDone);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_EQ(burst->starts, 1);
  EXPECT_TRUE(errors().empty());
}

// --- scenes that lack what the picker counts ------------------------------------------------------

struct ShortScene {
  const char* name;
  // Points into kVariants, which therefore has to be defined above this table.
  const Variant* variant;
  Layout layout;
  // The whole text of the expected log line, class and object name included.
  const char* line;
};
void PrintTo(const ShortScene& c, std::ostream* os) { *os << c.name; }

// Starts from the default layout, so each table entry names only what its scene lacks.
Layout changed(const std::function<void(Layout&)>& change) {
  Layout l;
  change(l);
  return l;
}

const ShortScene kShortScenes[] = {
    {"TwoTrayPlacesForThreePins", &kVariants[0], changed([](Layout& l) { l.trayChildren = 2; }),
     "DragPicker on \"Picker\": Tray has 2 children, 3 needed; the tool will not finish"},
    {"TwoPointersForThreePins", &kVariants[3], changed([](Layout& l) { l.pointerChildren = 2; }),
     "DragPinPicker on \"Picker\": Pointers has 2 children, 3 needed; the tool will not finish"},
    {"APinInactiveFromTheStart", &kVariants[2], changed([](Layout& l) { l.inactivePin = 1; }),
     "DragPickerM on \"Picker\": pin 1 is inactive from the start; the tool will not finish"},
    {"NoPins", &kVariants[2], changed([](Layout& l) { l.pins.clear(); }),
     "DragPickerM on \"Picker\": Pins has 0 children, 1 needed; the tool will not finish"},
};

class ShortPickerScene : public SurgicalPickerWorld, public ::testing::WithParamInterface<ShortScene> {};

// Plays each scene as if it were complete. The tool must refuse from the first pin on, so count
// and tray stay at 0 instead of stopping halfway.
TEST_P(ShortPickerScene, NeverFinishesAndSaysWhyInOneLine) {
  const ShortScene& c = GetParam();
  build(*c.variant, c.layout);
  for (int round = 0; round < 2; ++round) {
    pickUp();
    // With no pins the loop does nothing, and the scene is only picked up and released.
    for (const Vec3& at : c.layout.pins) {
      tipTo(at);
      tipTo(trayAt());
    }
    release();
    seconds(0.5);
  }
  EXPECT_FALSE(tool->isDone);
  EXPECT_EQ(tool->count, 0);
  EXPECT_FALSE(next->activeSelf());
  EXPECT_EQ(laid(), 0);
  EXPECT_EQ(logCount(c.line), 1u);
  // No other line may be logged either, so refusing the pins again in the second round has to be
  // silent.
  EXPECT_EQ(logs().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Pickers, ShortPickerScene, ::testing::ValuesIn(kShortScenes),
                         [](const ::testing::TestParamInfo<ShortScene>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sw::testing
