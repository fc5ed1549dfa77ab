// The cotton pickers (PickerScript, PickerDrag) through their three stages and progress bar,
// and PickerCleaning with its three items and the tray, played with the finger through the
// engine; each also let go away from its zones.
#include <gtest/gtest.h>

#include <string>

#include "../support/ToolWorld.h"
#include "tools/DragTool.h"
#include "effects/ScaleTo.h"
#include "platform/components/AnimationPlayer.h"
#include "tools/PickerCleaning.h"
#include "tools/PickerDrag.h"
#include "tools/PickerScript.h"

namespace sw::testing {
namespace {

/// What the two cotton pickers share in the scene: the picker with its three pictures and a
/// dip animation, the cotton, the bottle, the area to rub, the bar and the pointer.
class CottonPickerWorld : public ToolWorld {
 protected:
  // The two pickers start from opposite ends: PickerScript from a transparent, inactive area that
  // is painted up to alpha 1, PickerDrag from a visible one that fades to 0.
  void makeWorld(Vec3 home, float areaAlpha, bool areaActive) {
    stars = &object("Stars", {}, nullptr, false);
    detolPoint = &object("DetolPoint", {-4, -0.5f}, nullptr, false);
    pbar = &object("Pbar", {0, 3}, nullptr, false);
    fill = &object("Fill", {}, pbar);
    cotton = &boxed("Cotton", {-4, 2}, nullptr, {0.8f, 0.8f, 1});
    // The bottle's collider starts disabled, and taking the cotton enables it. That is what makes
    // an early visit to the bottle do nothing.
    bottle = &boxed("Bottle", {0, 2}, nullptr, {0.8f, 1.2f, 1}, false);
    area = &boxed("Area", {-4, -1}, nullptr, {1.2f, 1.2f, 1}, false, areaActive);
    sprite(*area, areaAlpha);
    picker = &boxed("Picker", home, nullptr, {1, 0.4f, 1});
    // Just one of the three pictures starts active. The stages swap them in the order empty, with
    // cotton, soaked, so the tests read the stage from which one is shown.
    empty = &object("Empty", {}, picker);
    withCotton = &object("WithCotton", {}, picker, false);
    soaked = &object("Soaked", {}, picker, false);
    sound(*picker, "rub");
    add<AnimationPlayer>(*picker, [](AnimationPlayer& a) {
      a.clips.push_back(AnimationClip{"Dip", 1, false, {}, {}});
      // The player starts disabled, so an enabled player means that the tool has started the dip.
      a.setEnabledSilently(false);
    });
  }
  AnimationPlayer& dip() { return *picker->getComponent<AnimationPlayer>(); }
  float areaAlpha() { return area->getComponent<SpriteRenderer>()->color.a; }

  GameObject *stars, *detolPoint, *pbar, *fill, *cotton, *bottle, *area, *picker, *empty, *withCotton, *soaked;
};

// --- PickerScript ------------------------------------------------------------------------------

class PickerScriptTest : public CottonPickerWorld {
 protected:
  // The world has to exist before the tool is added, since the tool's setup lambda takes
  // references to the objects made here.
  void SetUp() override {
    ToolWorld::SetUp();
    makeWorld(PickerScript::kHome, 0, false);
    mask = &object("Mask");
    // Any order other than 0 would do: the first check of the test expects 0, which then can only
    // come from the tool.
    add<SpriteRenderer>(*mask, [](SpriteRenderer& s) { s.sortingOrder = 7; });
    injection = &object("Injection", {8, 0}, nullptr, false);
    // The empty picker's own hint, which the pick-up freezes and the release lets run.
    TweenRequest pulse;
    // The pulse loops without end, so the scale of Empty keeps changing unless something holds it.
    // frozen() relies on this.
    pulse.kind = TweenKind::ScaleTo;
    pulse.value = {1.1f, 1.1f, 0};
    // Only x and y take part, so the 0 in the z of the value is not a size to shrink to.
    pulse.axes = AxisXY;
    pulse.duration = 0.5f;
    pulse.ease = Ease::Linear;
    pulse.loop = LoopMode::PingPong;
    engine.tweens().start(*empty, pulse);
    tool = &add<PickerScript>(*picker, [this](PickerScript& p) {
      p.StarParticles = stars->ref();
      p.Mask = mask->ref();
      p.Pbar = pbar->ref();
      p.DetolPoint = detolPoint->ref();
      p.Cotton = cotton->ref();
      p.Bottel = bottle->ref();
      p.CottonEffect = area->ref();
      p.Injection = injection->ref();
    });
    steps(1);
  }
  // Compares the scale exactly, without a tolerance, since a held tween writes nothing. The call
  // itself lets two steps pass, so it also moves time on for everything else in the scene.
  bool frozen(GameObject& o) {
    const Vec3 before = o.localScale();
    steps(2);
    return o.localScale() == before;
  }
  GameObject *mask, *injection;
  PickerScript* tool = nullptr;
};

// Walks the whole chain in order: bottle too early, cotton, bottle, dip, rubbing. The first visit
// to the bottle is there to show that the cotton cannot be skipped.
TEST_F(PickerScriptTest, CottonThenOneDipThenRubbingUntilTheAreaIsPainted) {
  EXPECT_EQ(mask->getComponent<SpriteRenderer>()->sortingOrder, 0) << "start: mask drawn from order 0";
  expectNear(fill->localScale(), {1, 0, 1}, "start: empty bar");

  press(PickerScript::kHome);
  EXPECT_TRUE(frozen(*empty)) << "the picker's own hint is frozen while held";
  EXPECT_EQ(tweensOn(*cotton, TweenKind::ScaleTo), 1) << "the cotton pulses";
  dragTo({0, 2, 0});
  EXPECT_FALSE(dip().enabled()) << "the bottle waits for the cotton";

  dragTo({-4, 2, 0});
  EXPECT_FALSE(empty->activeSelf());
  EXPECT_TRUE(withCotton->activeSelf());
  EXPECT_FALSE(cotton->activeSelf());
  EXPECT_FALSE(cotton->getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(bottle->getComponent<BoxCollider>()->enabled());

  dragTo({0, 2, 0});
  EXPECT_TRUE(dip().enabled());
  // Every one of these 90 drag events is again over the bottle. A tool that started a dip on each
  // of them would leave many pending calls instead of one.
  hold(90);  // over the bottle for a second and a half
  EXPECT_EQ(engine.pendingInvokeCount(), 1) << "one dip, one AfterDip";
  release();
  // Read with no time passing after the release: this picker jumps home at once even though its
  // dip still runs, unlike PickerDrag, which stays at the bottle.
  expectNear(picker->position(), PickerScript::kHome, "home before the dip is over");
  EXPECT_FALSE(frozen(*empty)) << "its hint runs again";
  EXPECT_TRUE(frozen(*cotton)) << "the cotton stops pulsing";

  // Long enough for the pending AfterDip to run, which ends the dip and moves the picker to its
  // second resting place.
  seconds(5);
  EXPECT_TRUE(tool->IsDone);
  EXPECT_FALSE(dip().enabled());
  expectNear(picker->position(), PickerScript::kHomeAfterDip, "after the dip");
  EXPECT_FALSE(withCotton->activeSelf());
  EXPECT_TRUE(soaked->activeSelf());
  expectNear(soaked->localScale(), {0.8f, 0.8f, 1}, "soaked cotton at 0.8");
  EXPECT_FALSE(bottle->activeSelf());
  EXPECT_FALSE(bottle->getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(area->activeSelf());
  EXPECT_TRUE(area->getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(detolPoint->activeSelf());
  EXPECT_TRUE(pbar->activeSelf());

  // Rub steps are drag events over the area, however still the finger: 100 from transparent.
  press(PickerScript::kHomeAfterDip);
  // The move onto the area is itself the first rub step. With hold(98) that makes 99 steps, so
  // alpha and bar stand at 99 x 0.01 = 0.99, and one more event completes the 100.
  dragTo({-4, -1, 0});
  EXPECT_FALSE(detolPoint->activeSelf());
  hold(98);
  EXPECT_TRUE(picker->activeSelf()) << "99 rub steps are not enough";
  EXPECT_NEAR(areaAlpha(), 0.99f, 1e-4f);
  EXPECT_NEAR(fill->localScale().y, 0.99f, 1e-4f);
  hold(1);
  EXPECT_FALSE(picker->activeSelf()) << "the 100th ends it";
  // One line is logged per rub step, so the log confirms the count independently of the alpha and
  // the bar.
  EXPECT_EQ(logCount("HIII"), 100u);
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_TRUE(stars->activeSelf());
  ASSERT_TRUE(injection->activeSelf());
  seconds(0.7);
  EXPECT_NEAR(injection->position().x, PickerScript::kInjectionX, 1e-4f);
  EXPECT_TRUE(errors().empty());
}

// The same release is played in both stages, because the resting place depends on IsDone.
TEST_F(PickerScriptTest, ReleasedAwayGoesToItsHomeBeforeAndAfterTheDip) {
  press(PickerScript::kHome);
  dragTo({5, 1, 0});
  release();
  // Has to be an ASSERT: back() on an empty list is undefined, so the test must stop here if
  // nothing was played.
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, DragTool::kMissSound) << "a drop that does nothing says so";
  // The drift time plus a small margin, so that the last step of the movement is surely included.
  seconds(DragTool::kDriftSeconds + 0.05);
  expectNear(picker->position(), PickerScript::kHome, "before the dip");

  // The flag is set by hand instead of playing the dip, so the picker still lies at kHome and is
  // pressed there. Only the release has to take it to kHomeAfterDip.
  tool->IsDone = true;  // as after the dip
  soaked->setActive(true);
  soaked->setLocalScale({0.8f, 0.8f, 1});
  press(PickerScript::kHome);
  // 30 drag events are half a second at 60 a second, time for the soaked cotton to grow from 0.8
  // to 1.
  hold(30);
  expectNear(soaked->localScale(), {1, 1, 1}, "pick-up grows the soaked cotton");
  dragTo({5, 1, 0});
  release();
  seconds(DragTool::kDriftSeconds + 0.05);
  expectNear(picker->position(), PickerScript::kHomeAfterDip, "after the dip");
  seconds(0.5);
  expectNear(soaked->localScale(), {0.8f, 0.8f, 1}, "back to 0.8");
  EXPECT_FALSE(picker->getComponent<AudioSource>()->enabled());
}

// --- PickerDrag --------------------------------------------------------------------------------

class PickerDragTest : public CottonPickerWorld {
 protected:
  // One test calls this twice, so the members then point at the objects of the latest build. By
  // that time the checks of the first round have seen its picker, cotton, bottle and area
  // inactive.
  void build(bool withNextTool) {
    makeWorld(PickerDrag::kHome, 1, true);
    // The hint sits on the picker itself here and is switched on and off as a component, whereas
    // the PickerScript tests freeze a tween on the Empty child.
    hint = &add<ScaleTo>(*picker);
    perfume = withNextTool ? &object("Perfume", {8, -1}, nullptr, false) : nullptr;
    tool = &add<PickerDrag>(*picker, [this](PickerDrag& p) {
      p.StarParticles = stars->ref();
      p.DetolPoint = detolPoint->ref();
      // Left unset in the second round, so the tool has to finish with no next tool to bring in.
      if (perfume) p.PerfumeBottel = perfume->ref();
      p.Pbar = pbar->ref();
      p.Cotton = cotton->ref();
      p.Bottel = bottle->ref();
      p.CottonEffect = area->ref();
    });
    steps(1);
  }
  /// Cotton, then the dip, then AfterDip.
  void dipped() {
    // Needs the picker at rest at kHome. The release falls in the dip and is ignored; after the
    // wait the picker lies at kHomeAfterDip, where the next press has to go.
    press(PickerDrag::kHome);
    dragTo({-4, 2, 0});
    dragTo({0, 2, 0});
    release();
    seconds(3);
  }
  GameObject* perfume = nullptr;
  ScaleTo* hint = nullptr;
  PickerDrag* tool = nullptr;
};

// The full chain is played once with a next tool and once without, and must end the same way in
// both.
TEST_F(PickerDragTest, DipIgnoresReleasesAndRubbingFadesTheAreaUntilTheBarIsFull) {
  for (bool withNextTool : {true, false}) {
    SCOPED_TRACE(withNextTool ? "with a next tool" : "without one");
    build(withNextTool);
    expectNear(fill->localScale(), {1, 0, 1}, "start: empty bar");
    press(PickerDrag::kHome);
    EXPECT_FALSE(hint->enabled());
    EXPECT_FALSE(pbar->activeSelf()) << "no bar before the dip";
    EXPECT_EQ(tweensOn(*cotton, TweenKind::ScaleTo), 1);
    dragTo({-4, 2, 0});
    EXPECT_TRUE(withCotton->activeSelf());
    dragTo({0, 2, 0});
    EXPECT_TRUE(dip().enabled());
    // While this is set a release has no effect, so the picker stays at the bottle's position.
    // AfterDip clears it again.
    EXPECT_TRUE(tool->isMouseUp);
    release();
    expectNear(picker->position(), {0, 2, 0}, "the release is ignored while it dips");
    seconds(3);
    EXPECT_TRUE(tool->IsDone);
    EXPECT_FALSE(tool->isMouseUp);
    EXPECT_FALSE(dip().enabled());
    EXPECT_TRUE(soaked->activeSelf());
    EXPECT_FALSE(withCotton->activeSelf());
    EXPECT_FALSE(cotton->activeSelf());
    EXPECT_FALSE(bottle->activeSelf());
    expectNear(picker->position(), PickerDrag::kHomeAfterDip, "after the dip");
    EXPECT_TRUE(pbar->activeSelf());
    EXPECT_TRUE(detolPoint->activeSelf());
    EXPECT_TRUE(area->getComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(hint->enabled());

    press(PickerDrag::kHomeAfterDip);
    // Checked straight after the press, with no time passing: the size is set at once here and not
    // grown over time.
    expectNear(soaked->localScale(), {1, 1, 1}, "soaked cotton full size in the hand");
    dragTo({-4, -1, 0});
    // Again 1 + 98 = 99 rub steps, this time counted down: 1 - 0.99 leaves an alpha of 0.01.
    hold(98);
    EXPECT_TRUE(picker->activeSelf());
    EXPECT_NEAR(areaAlpha(), 0.01f, 1e-4f) << "the area fades";
    hold(1);
    EXPECT_FALSE(picker->activeSelf()) << "full bar after 100 rub steps";
    EXPECT_FALSE(pbar->activeSelf());
    EXPECT_FALSE(area->activeSelf());
    EXPECT_TRUE(stars->activeSelf());
    EXPECT_EQ(logCount("HIII"), 0u);
    if (withNextTool) {
      ASSERT_TRUE(perfume->activeSelf());
      seconds(0.7);
      EXPECT_NEAR(perfume->position().x, PickerDrag::kNextToolX, 1e-4f);
    }
    // The finger lifts after the picker has become inactive, and this late release must not cause
    // an error.
    release();
    EXPECT_TRUE(errors().empty());
  }
}

TEST_F(PickerDragTest, ReleasedAwayGoesHomeBeforeAndAfterTheDip) {
  build(false);
  press(PickerDrag::kHome);
  dragTo({5, 1, 0});
  release();
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, DragTool::kMissSound) << "a drop that does nothing says so";
  seconds(DragTool::kDriftSeconds + 0.05);
  expectNear(picker->position(), PickerDrag::kHome, "before the dip");
  EXPECT_TRUE(hint->enabled());

  dipped();
  press(PickerDrag::kHomeAfterDip);
  EXPECT_TRUE(pbar->activeSelf());
  dragTo({5, 1, 0});
  release();
  seconds(DragTool::kDriftSeconds + 0.05);
  expectNear(picker->position(), PickerDrag::kHomeAfterDip, "after the dip");
  // All three axes are 0.8 here, while the PickerScript tests expect z to stay 1.
  expectNear(soaked->localScale(), {0.8f, 0.8f, 0.8f}, "soaked cotton at rest");
  // The bar is shown only while the picker is in the hand, whereas the pointer to the area comes
  // back on release.
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_TRUE(detolPoint->activeSelf());
  EXPECT_TRUE(hint->enabled());
}

// --- PickerCleaning ----------------------------------------------------------------------------

class PickerCleaningTest : public ToolWorld {
 protected:
  void SetUp() override {
    ToolWorld::SetUp();
    stars = &object("Stars", {}, nullptr, false);
    ice = &object("IceCubes", {8, -3}, nullptr, false);
    tray = &boxed("Tray", {-5, -2}, nullptr, {1.5f, 1, 1});
    // One hidden piece per item: dropping item i shows child i of the tray, so the order of the
    // children matters.
    for (int i = 0; i < 3; ++i) object("Dropped", {}, tray, false);
    const float xs[3] = {-4, -2, 0};
    // All three colliders start disabled. The tool enables the first at its start and each further
    // one after the drop before it, which fixes the order of lifting.
    for (int i = 0; i < 3; ++i) items[i] = &boxed("Item", {xs[i], 2}, nullptr, {0.6f, 0.6f, 1}, false);
    picker = &boxed("Picker", PickerCleaning::kHome, nullptr, {0.8f, 0.8f, 1});
    empty = &object("Empty", {}, picker);
    holding = &boxed("Holding", {}, picker, {0.8f, 0.8f, 1}, false, false);
    sound(*picker, "pick");
    hint = &add<ScaleTo>(*picker);
    tool = &add<PickerCleaning>(*picker, [this](PickerCleaning& p) {
      p.StarParticles = stars->ref();
      p.IceCubes = ice->ref();
      p.Tray = tray->ref();
      p.PickerStuff1 = items[0]->ref();
      p.PickerStuff2 = items[1]->ref();
      p.PickerStuff3 = items[2]->ref();
    });
    steps(1);
  }
  bool colliderOn(GameObject* o) { return o->getComponent<BoxCollider>()->enabled(); }
  /// Picks up the picker and waits for the tray to slide in.
  void pickUp() {
    // 42 drag events are 0.7 s at 60 a second, the time the tests also allow for the tray to slide
    // out. The picker must be at kHome, or the press misses it.
    press(PickerCleaning::kHome);
    hold(42);
  }
  GameObject *stars, *ice, *tray, *items[3], *picker, *empty, *holding;
  ScaleTo* hint = nullptr;
  PickerCleaning* tool = nullptr;
};

// Plays lift, drop, release and a new pick-up for each item. The third drop is different: it
// switches the picker off and brings in the next objects.
TEST_F(PickerCleaningTest, ThreeItemsOneAfterTheOtherIntoTheTrayThenTheNextObjects) {
  EXPECT_TRUE(colliderOn(items[0])) << "start: the first item can be lifted";
  EXPECT_FALSE(colliderOn(items[1]));
  pickUp();
  EXPECT_NEAR(tray->position().x, PickerCleaning::kTrayInX, 1e-4f) << "the tray slid in";
  EXPECT_FALSE(hint->enabled());
  dragTo(tray->position());
  EXPECT_FALSE(tray->child(0).activeSelf()) << "nothing to drop before the first lift";

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("item " + std::to_string(i + 1));
    // The first pick-up was made before the loop. The later ones are needed because a drop latches
    // the picker until it is pressed again.
    if (i > 0) pickUp();
    dragTo(items[i]->position());
    EXPECT_FALSE(items[i]->activeSelf()) << "lifted";
    EXPECT_TRUE(holding->activeSelf());
    EXPECT_FALSE(empty->activeSelf());
    // Lifting does not raise count. It is 0, 1 and 2 at the three lifts, so it tells how many
    // items were dropped before.
    EXPECT_EQ(tool->count, i);
    EXPECT_TRUE(colliderOn(holding));

    dragTo(tray->position());
    EXPECT_TRUE(tray->child(i).activeSelf()) << "dropped in the tray";
    EXPECT_TRUE(empty->activeSelf());
    EXPECT_FALSE(holding->activeSelf());
    // This is the latch set by the drop and not a sign that the picker follows the finger: the
    // drag to x 4 further down leaves it at home.
    EXPECT_TRUE(tool->isDragging);
    // After the third drop the picker is inactive, so its resting place, its hint and its release
    // are checked for the first two items only.
    if (i < 2) {
      EXPECT_TRUE(colliderOn(items[i + 1])) << "the next item can be lifted";
      expectNear(picker->position(), PickerCleaning::kHome, "back at rest");
      dragTo({4, 3, 0});
      expectNear(picker->position(), PickerCleaning::kHome, "latched until the next pick-up");
      release();
      seconds(0.7);
      EXPECT_NEAR(tray->position().x, PickerCleaning::kTrayOutX, 1e-4f) << "the tray slid out";
      EXPECT_NEAR(empty->localScale().x, 0.7f, 1e-4f);
      EXPECT_TRUE(hint->enabled());
    }
  }
  EXPECT_FALSE(picker->activeSelf()) << "the third drop ends the tool";
  EXPECT_TRUE(stars->activeSelf());
  ASSERT_TRUE(ice->activeSelf());
  // The finger has not been lifted since the third drop, so these events still reach a tool that
  // has ended.
  dragTo({-4, 2, 0});  // dragging on at once changes nothing
  seconds(3);
  EXPECT_NEAR(ice->position().x, PickerCleaning::kIceCubesX, 1e-4f);
  EXPECT_NEAR(tray->position().x, PickerCleaning::kTrayOutX, 1e-4f);
  release();
  EXPECT_TRUE(errors().empty());
}

// Released with nothing lifted, the picker drifts home first; the further 0.7 s give the tray and
// the picture time to settle as well.
TEST_F(PickerCleaningTest, ReleasedAwayGoesBackAndTheTraySlidesOut) {
  pickUp();
  dragTo({5, 3, 0});
  release();
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, DragTool::kMissSound) << "a drop that does nothing says so";
  seconds(DragTool::kDriftSeconds + 0.05);
  expectNear(picker->position(), PickerCleaning::kHome, "drifted home");
  seconds(0.7);
  EXPECT_NEAR(tray->position().x, PickerCleaning::kTrayOutX, 1e-4f);
  EXPECT_NEAR(empty->localScale().x, 0.7f, 1e-4f);
  EXPECT_TRUE(hint->enabled());
  EXPECT_TRUE(items[0]->activeSelf()) << "nothing lifted";
}

}  // namespace
}  // namespace sw::testing
