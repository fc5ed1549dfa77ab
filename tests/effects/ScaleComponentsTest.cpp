// The scaling components: the scale selection of both pulse components, ScaleUpDownNew's
// wait for its start step and its end callback, the per-frame ScaleTo pulse, the container
// hand-over and the two caps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/ToolWorld.h"
#include "effects/BottelCapMotor.h"
#include "effects/CapScaleUpdown.h"
#include "effects/ScaleTo.h"
#include "effects/ScaleUpDown.h"
#include "effects/ScaleUpDownNew.h"
#include "effects/ScalingContainer.h"
#include "platform/components/AnimationPlayer.h"

namespace sw {
namespace {

// Receives the end callback by name and keeps the engine frame of each call, so a test can check
// both how often and exactly when it came.
class ScProbe : public Component {
 public:
  std::vector<uint64_t> calls;
  void Done() { calls.push_back(engine().frame()); }
  // The callback is looked up by this string, so it must match the targetFunction that the tests
  // set.
  static void bind(Binder<ScProbe>& b) { b.method("Done", &ScProbe::Done); }
};
SW_REGISTER_COMPONENT(ScProbe);

class ScaleComponentsTest : public testing::EngineWorld {
 protected:
  // Counts both kinds, because the flags decide whether a scale-to or a scale-by runs and the
  // tests only care that one does.
  int scaleTweens(const GameObject& o) {
    return engine.tweens().count(o, TweenKind::ScaleTo) + engine.tweens().count(o, TweenKind::ScaleBy);
  }
};

void expectScale(const GameObject& o, Vec3 want, const char* when) { testing::expectNear(o.localScale(), want, when); }

// One table row for both selection tests. ScaleUpDown's test uses neither callFuncOnEnd nor moves;
// only the ScaleUpDownNew test reads them.
struct SelectionCase {
  const char* name;
  bool to, by, once, callFuncOnEnd;
  bool moves;
  Vec3 afterOneLeg, afterTwoLegs;
};

// From scale (1, 1, 1) with xScale 2, yScale 3, time 0.5: to ends at (2, 3, 1), by at (3, 4, 1).
TEST_F(ScaleComponentsTest, ScaleUpDownSelection) {
  // The first row sets both ScaleByFlag and ScaleToOnceFlag, which shows that scale-by wins.
  // Scale-by adds to the current scale, 1 + 2 = 3 and 1 + 3 = 4, while depth stays at 1.
  const SelectionCase cases[] = {
      {"scale-by pulse", false, true, true, false, true, {3, 4, 1}, {1, 1, 1}},
      {"scale-to once", false, false, true, false, true, {2, 3, 1}, {2, 3, 1}},
      {"otherwise a scale-to pulse, ScaleToFlag or not", false, false, false, false, true, {2, 3, 1}, {1, 1, 1}},
      {"ScaleToFlag changes nothing", true, false, false, false, true, {2, 3, 1}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = engine.createObject("Hint");
    add<ScaleUpDown>(o, [&](ScaleUpDown& s) {
      s.xScale = 2;
      s.yScale = 3;
      s.time = 0.5f;
      s.ScaleToFlag = c.to;
      s.ScaleByFlag = c.by;
      s.ScaleToOnceFlag = c.once;
    });
    seconds(0.5);
    expectScale(o, c.afterOneLeg, "one leg");
    // The second leg tells a pulse from a single scale: a pulse is back at (1, 1, 1), a single one
    // rests at its end.
    seconds(0.5);
    expectScale(o, c.afterTwoLegs, "two legs");
    engine.destroy(o);
  }
}

// Here callFuncOnEnd takes part in the choice: it rules out scale-by, and the selection goes on to
// the other flags. Without a usable flag nothing scales, where ScaleUpDown would fall back to a
// pulse.
TEST_F(ScaleComponentsTest, ScaleUpDownNewSelection) {
  const SelectionCase cases[] = {
      {"scale-by pulse", false, true, false, false, true, {3, 4, 1}, {1, 1, 1}},
      {"scale-by with callback counts as no scale-by", false, true, false, true, false, {1, 1, 1}, {1, 1, 1}},
      {"scale-by with callback falls to ScaleToFlag", true, true, false, true, true, {2, 3, 1}, {1, 1, 1}},
      {"scale-to once with callback", false, false, true, true, true, {2, 3, 1}, {2, 3, 1}},
      {"scale-to once", false, false, true, false, true, {2, 3, 1}, {2, 3, 1}},
      {"ScaleToFlag: pulse", true, false, false, false, true, {2, 3, 1}, {1, 1, 1}},
      {"no flag, no scale", false, false, false, false, false, {1, 1, 1}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = engine.createObject("Hint");
    add<ScaleUpDownNew>(o, [&](ScaleUpDownNew& s) {
      s.xScale = 2;
      s.yScale = 3;
      s.time = 0.5f;
      s.ScaleToFlag = c.to;
      s.ScaleByFlag = c.by;
      s.ScaleToOnceFlag = c.once;
      s.callFuncOnEnd = c.callFuncOnEnd;
    });
    engine.step();  // its start step: nothing ran on the enable before it
    EXPECT_EQ(scaleTweens(o), c.moves ? 1 : 0);
    // The start step has already advanced the tween by one frame, so one frame less completes the
    // 0.5 s leg.
    seconds(0.5 - 1.0 / 60);
    expectScale(o, c.afterOneLeg, "one leg");
    seconds(0.5);
    expectScale(o, c.afterTwoLegs, "two legs");
    engine.destroy(o);
  }
}

// Before the start step an enable does nothing, and the start step itself launches the scale. Once
// started, each enable launches it at once.
TEST_F(ScaleComponentsTest, ScaleUpDownNewWaitsForItsStartThenRestartsOnEveryEnable) {
  GameObject& o = engine.createObject("Hint");
  auto& s = add<ScaleUpDownNew>(o, [](ScaleUpDownNew& n) {
    n.xScale = 2;
    n.yScale = 2;
    n.time = 0.5f;
    n.ScaleToOnceFlag = true;
  });
  // Enabled, but its start step has not run: enabling again is ignored too.
  EXPECT_FALSE(s.started());
  s.setEnabled(false);
  s.setEnabled(true);
  EXPECT_EQ(scaleTweens(o), 0);
  engine.step();
  EXPECT_TRUE(s.started());
  EXPECT_EQ(scaleTweens(o), 1);
  seconds(1);
  expectScale(o, {2, 2, 1}, "first scale");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Put back to 1 first; otherwise the object would already be at 2 and the check below would
    // pass without any new scale.
    o.setLocalScale({1, 1, 1});
    s.setEnabled(false);
    s.setEnabled(true);
    // Checked with no step in between, so the tween must come from the enable itself.
    EXPECT_EQ(scaleTweens(o), 1);
    seconds(0.5);
    expectScale(o, {2, 2, 1}, "again");
  }
  // A plain ScaleUpDown does not wait: its enable step scales at once.
  GameObject& p = engine.createObject("Plain");
  add<ScaleUpDown>(p, [](ScaleUpDown& n) {
    n.xScale = 2;
    n.time = 0.5f;
  });
  // Also read before any step, in contrast to the zero count for ScaleUpDownNew above.
  EXPECT_EQ(scaleTweens(p), 1);
}

TEST_F(ScaleComponentsTest, ScaleUpDownNewCallbackLogsThenCallsOnce) {
  GameObject& target = engine.createObject("Controller");
  auto& probe = add<ScProbe>(target);
  GameObject& o = engine.createObject("Hint");
  add<ScaleUpDownNew>(o, [&](ScaleUpDownNew& s) {
    s.xScale = 1.5f;
    s.yScale = 1.5f;
    s.time = 0.5f;
    s.ScaleToOnceFlag = true;
    s.callFuncOnEnd = true;
    s.targetObject = target.ref();
    s.targetFunction = "Done";
  });
  // 0.4 s is 24 of the 30 frames, so the callback must not have come yet. The further second
  // leaves ample time for a wrongly repeated call to show.
  seconds(0.4);
  EXPECT_TRUE(probe.calls.empty());
  seconds(1);
  ASSERT_EQ(probe.calls.size(), 1u);
  EXPECT_EQ(probe.calls[0], 30u);  // started in frame 1 and stepped there: 30 frames of 0.5 s
  EXPECT_EQ(logs(), std::vector<std::string>{"CallingFunction"});
}

// Records the scale after every frame, finds the turning points from the differences, then checks
// the limits and that the cycle repeats.
TEST_F(ScaleComponentsTest, ScaleToPulsesPerFrameBetweenItsLimits) {
  GameObject& o = engine.createObject("Hint");
  add<ScaleTo>(o, [](ScaleTo& s) {
    s.ScaleDown = 0.9f;
    s.ScaleUp = 1.1f;
    s.Speed = 0.01f;
  });
  // Seeded with the scale before the first step, so xs[i] is the scale after frame i.
  std::vector<float> xs{1};
  for (int i = 0; i < 120; ++i) {
    engine.step();
    xs.push_back(o.localScale().x);
    ASSERT_EQ(o.localScale().z, 0) << "depth scale on frame " << i;
    ASSERT_EQ(o.localScale().x, o.localScale().y);
  }
  // One fixed step per frame: every frame changes the scale by exactly Speed, except the
  // frame that reaches the bottom, which shrinks and grows back in the same frame.
  std::vector<int> bottoms, tops;
  for (size_t i = 1; i < xs.size(); ++i) {
    const float d = xs[i] - xs[i - 1];
    ASSERT_TRUE(std::fabs(std::fabs(d) - 0.01f) < 1e-4f || std::fabs(d) < 1e-4f) << "frame " << i << " step " << d;
    // At the bottom the shrink and the growth cancel out, so the frame shows no change. That is
    // how a bottom is recognised.
    if (std::fabs(d) < 1e-4f) bottoms.push_back(static_cast<int>(i));
    // A top has no such still frame; it is a frame that grew and is followed by one that shrinks.
    // The last frame is left out because it has no successor.
    if (i + 1 < xs.size() && xs[i] > xs[i - 1] && xs[i + 1] < xs[i]) tops.push_back(static_cast<int>(i));
  }
  // Two bottoms are needed to measure a period, and the indexing below would run past the end
  // without them.
  ASSERT_GE(bottoms.size(), 2u);
  ASSERT_GE(tops.size(), 2u);
  EXPECT_NEAR(xs[1], 0.99f, 1e-5f);
  EXPECT_NEAR(xs[static_cast<size_t>(bottoms[0])], 0.9f, 1e-4f);  // 1 down to 0.9 ...
  EXPECT_NEAR(bottoms[0], 11, 1);                                   // ... in about ten frames
  // The tolerance is just over one step of 0.01, so the turn may come one step before or after the
  // limit.
  EXPECT_NEAR(xs[static_cast<size_t>(tops[0])], 1.1f, 0.0101f);    // then up to 1.1
  EXPECT_GT(tops[0], bottoms[0]);
  const int period = bottoms[1] - bottoms[0];
  // The range of 0.2 takes 20 steps each way, 40 in all; the expected 42 leaves two frames for the
  // turns, and the tolerance absorbs rounding.
  EXPECT_NEAR(period, 42, 2);  // 0.9 -> 1.1 -> 0.9 in steps of 0.01
  // Starts at the first bottom, because the pulse begins at 1, in the middle of its range.
  // Comparing every later frame catches a slow drift that the two turning points would miss.
  for (int i = bottoms[0]; i + period < static_cast<int>(xs.size()); ++i)
    EXPECT_NEAR(xs[static_cast<size_t>(i + period)], xs[static_cast<size_t>(i)], 1e-4f) << "repeats at " << i;
}

TEST_F(ScaleComponentsTest, ScaleToStopsWhenDisabledAndKeepsItsPhase) {
  GameObject& o = engine.createObject("Hint");
  auto& s = add<ScaleTo>(o, [](ScaleTo& t) {
    t.ScaleDown = 0.5f;
    t.ScaleUp = 1.5f;
    t.Speed = 0.125f;
  });
  for (int i = 0; i < 5; ++i) engine.step();  // 0.875, 0.75, 0.625, 0.5 -> turns, 0.625 then 0.75
  // False means growing: the pulse has already turned at the bottom when it is disabled.
  EXPECT_FALSE(s.isScalein);
  const float before = o.localScale().x;
  s.setEnabled(false);
  for (int i = 0; i < 10; ++i) engine.step();
  EXPECT_EQ(o.localScale().x, before);
  s.setEnabled(true);
  engine.step();
  // A pulse that went back to shrinking on enable would land 0.125 below the old value instead of
  // above it.
  EXPECT_FLOAT_EQ(o.localScale().x, before + 0.125f) << "resumes growing";
}

TEST_F(ScaleComponentsTest, ScalingContainerHandsOverToItsPulseAfterThreeSeconds) {
  GameObject& o = engine.createObject("Container");
  auto& player = add<AnimationPlayer>(o);
  auto& pulse = add<ScaleUpDown>(o, [](ScaleUpDown& s) {
    s.xScale = 1.2f;
    s.yScale = 1.2f;
    s.time = 0.5f;
  });
  // ScaleUpDown scales as soon as it is enabled, so adding it has already launched a tween.
  // Disabling it here sets the state that the container is to change.
  pulse.setEnabled(false);
  add<ScalingContainer>(o);
  engine.tweens().stopAll(o);  // the pulse's own first enable above is not what is tested
  // The two waits bracket the hand-over: at 2.9 s nothing has changed, at 3.1 s the player is off
  // and the pulse is on.
  seconds(2.9);
  EXPECT_FALSE(pulse.enabled());
  EXPECT_TRUE(player.enabled());
  seconds(0.2);
  EXPECT_TRUE(pulse.enabled());
  EXPECT_FALSE(player.enabled());
  // With the earlier tween stopped, this one can only come from the hand-over's enable.
  EXPECT_EQ(engine.tweens().count(o, TweenKind::ScaleTo), 1);
}

class CapTest : public testing::ToolWorld {
 protected:
  // Builds a tool whose collider and pulse are both off, as a cap must switch both on. It stands
  // at x = 3, away from where the cap is tapped.
  GameObject& handedOutLater(const char* name) {
    GameObject& o = object(name, {3, 0, 0});
    add<BoxCollider>(o).setEnabled(false);
    add<ScaleTo>(o).setEnabled(false);
    return o;
  }
  void tapAt(Vec3 w) { finger.tap(w); }
};

// Both cap types must behave the same; they differ only in the name of the field that refers to
// the tool.
TEST_F(CapTest, CapsPulseUntilTappedThenHandOutTheirTool) {
  for (bool bottle : {true, false}) {
    SCOPED_TRACE(bottle ? "BottelCapMotor" : "CapScaleUpdown");
    GameObject& tool = handedOutLater("Tool");
    GameObject& cap = engine.createObject("Cap");
    cap.setLocalPosition({-2, 1, 0});
    add<BoxCollider>(cap);
    // The two types are handled through a pointer to their Offset field. It points into the
    // component, so it has to be read before the cap is destroyed.
    Vec3* offset;
    if (bottle) offset = &add<BottelCapMotor>(cap, [&](BottelCapMotor& m) { m.bottel = tool.ref(); }).Offset;
    else offset = &add<CapScaleUpdown>(cap, [&](CapScaleUpdown& m) { m.Picker = tool.ref(); }).Offset;
    engine.step();
    EXPECT_EQ(engine.tweens().count(cap, TweenKind::ScaleTo), 1);
    // The pulse took its first frame in the start step, so one frame less reaches the low point.
    seconds(0.5 - 1.0 / 60);
    expectScale(cap, {0.9f, 0.9f, 1}, "pulse low");
    seconds(0.5);
    expectScale(cap, {1, 1, 1}, "pulse back");
    // Tapped off centre on purpose, so that Offset is not zero: cap minus finger gives -2 -
    // (-1.75) = -0.25 and 1 - 1.25 = -0.25.
    tapAt({-1.75f, 1.25f, 0});
    EXPECT_FALSE(cap.activeSelf());
    EXPECT_TRUE(tool.getComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(tool.getComponent<ScaleTo>()->enabled());
    EXPECT_NEAR(offset->x, -0.25f, 1e-4f);
    EXPECT_NEAR(offset->y, -0.25f, 1e-4f);
    engine.destroy(cap);
    engine.destroy(tool);
  }
}

// The tool reference is left unset. The error has to come before the cap is deactivated, so the
// cap stays in the scene, and it must be reported exactly once.
TEST_F(CapTest, CapWithoutItsToolEndsTheTapWithAnError) {
  GameObject& cap = engine.createObject("Cap");
  add<BoxCollider>(cap);
  add<BottelCapMotor>(cap);
  engine.step();
  tapAt({0, 0, 0});
  EXPECT_TRUE(cap.activeSelf()) << "the step ended before the cap went";
  EXPECT_EQ(trace.containing("error", "BottelCapMotor"), 1u);
}

}  // namespace
}  // namespace sw
