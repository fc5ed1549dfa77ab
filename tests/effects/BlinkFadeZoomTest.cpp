// The timed and per-frame screen effects: the blink timeline, the one-way fades (their jump,
// their self-disable frame, reversal without a jump, no clamping), the endless fade, and the
// camera zoom with its test-before-step limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/EngineWorld.h"
#include "effects/BlinkEffect.h"
#include "effects/FadeInOut.h"
#include "effects/FadeInOutNew.h"
#include "effects/FadeOut.h"
#include "effects/ZoomCamera.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"

namespace sw {
namespace {

// Base fixture for the fade, blink and zoom tests. The typed fade tests derive from it too, so
// they share the sprite helper.
class ScreenEffectsTest : public testing::EngineWorld {
 protected:
  // The three colour channels differ from each other, so a fade that wrote anything but alpha
  // would show up when a test reads them back.
  SpriteRenderer& sprite(GameObject& o, float alpha) {
    return add<SpriteRenderer>(o, [&](SpriteRenderer& s) {
      s.sprite = "star";
      s.color = {0.2f, 0.4f, 0.6f, alpha};
    });
  }
};

// Samples sit 0.05 s either side of each switch up to 8 s, which leaves room for frame rounding:
// shown until 1 s, hidden until 4, shown until 4.5, hidden until 7.5, shown until 8, and shown
// again by 11.05. The object itself goes inactive, so the timeline has to keep running while it
// is.
TEST_F(ScreenEffectsTest, BlinkTimeline) {
  GameObject& o = engine.createObject("Sparkle");
  add<BlinkEffect>(o);
  engine.step();  // the start step
  // Taken after the start step, so every sample counts from the component's start and not from its
  // creation.
  const double t0 = engine.time();
  struct Sample {
    double at;  // seconds after the start step
    bool shown;
  };
  const Sample samples[] = {{0.5, true},  {0.95, true}, {1.05, false}, {3.95, false}, {4.05, true},
                            {4.45, true}, {4.55, false}, {7.45, false}, {7.55, true}, {7.95, true},
                            {8.05, false}, {11.05, true}};
  // The samples must stay in ascending order, because the loop can only step time forward.
  for (const auto& s : samples) {
    while (engine.time() < t0 + s.at) engine.step();
    EXPECT_EQ(o.activeSelf(), s.shown) << "at " << s.at << " s";
  }
}

// FadeInOut and FadeOut behave alike; every case runs on both.
template <class Fade>
class OneWayFadeTest : public ScreenEffectsTest {};
using OneWayFades = ::testing::Types<FadeInOut, FadeOut>;
TYPED_TEST_SUITE(OneWayFadeTest, OneWayFades);

// In a typed test the fixture is a dependent base, so its members need this-> and the component is
// added through this->template.
TYPED_TEST(OneWayFadeTest, JumpsThenStepsPerFrameAndSwitchesOffAtTheLimit) {
  struct Case {
    const char* name;
    bool in, out;
    float rate, startAlpha;
    // The length matters as well: the last entry marks the frame in which the fade must disable
    // itself.
    std::vector<float> alphas;  // after each frame, from the start step on
    float rest;                 // where it stays, unclamped
  };
  // With rate 0.3 an out fade goes 1, 0.7, 0.4, 0.1. As 0.1 is still above 0 it takes one more
  // full step to -0.2, and stays there.
  const Case cases[] = {
      {"out: jumps to 1", false, true, 0.25f, 0.3f, {0.75f, 0.5f, 0.25f, 0}, 0},
      {"out: the last step passes 0", false, true, 0.3f, 0.3f, {0.7f, 0.4f, 0.1f, -0.2f}, -0.2f},
      {"in: jumps to 0, wins over out", true, true, 0.25f, 0.8f, {0.25f, 0.5f, 0.75f, 1}, 1},
      {"in: the last step passes 1", true, false, 0.3f, 0.8f, {0.3f, 0.6f, 0.9f, 1.2f}, 1.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = this->engine.createObject("Gel");
    auto& s = this->sprite(o, c.startAlpha);
    // Added disabled, so that the enable below is the one that finds the direction set and makes
    // the jump.
    auto& fade = this->template add<TypeParam>(o, [](TypeParam& f) { f.setEnabledSilently(false); });
    // As a controller starts it: set the direction, then enable.
    fade.alphaRate = c.rate;
    fade.FadingIn = c.in;
    fade.FadingOut = c.out;
    fade.setEnabled(true);
    // Read before any step: the jump belongs to the enable itself, and the first frame then moves
    // on from 0 or 1.
    EXPECT_FLOAT_EQ(s.alpha(), c.in ? 0.0f : 1.0f);
    for (size_t i = 0; i < c.alphas.size(); ++i) {
      this->engine.step();
      EXPECT_NEAR(s.alpha(), c.alphas[i], 1e-5f) << "frame " << i + 1;
      EXPECT_EQ(fade.enabled(), i + 1 < c.alphas.size()) << "switches itself off in the limit's frame only";
    }
    // Only the flag that ran is cleared: an "in" fade with both set keeps FadingOut.
    EXPECT_FALSE(fade.FadingIn);
    EXPECT_EQ(fade.FadingOut, c.in && c.out);
    // Extra frames prove that the fade stays off, even in the case where FadingOut is still set.
    for (int i = 0; i < 10; ++i) this->engine.step();
    EXPECT_NEAR(s.alpha(), c.rest, 1e-5f);
    EXPECT_EQ(s.color.r, 0.2f);  // colour kept
    EXPECT_EQ(s.color.b, 0.6f);
    this->engine.destroy(o);
  }
}

// The flags change while the component stays enabled, so no new enable can jump alpha to an end.
// From 0.25 it must simply step back down.
TYPED_TEST(OneWayFadeTest, ReversingTheFlagsMidFadeDoesNotJump) {
  GameObject& o = this->engine.createObject("Gel");
  auto& s = this->sprite(o, 1);
  auto& fade = this->template add<TypeParam>(o, [](TypeParam& f) {
    // 0.125 is exact in binary, so the way back lands on exactly 0 and shows that reaching the
    // limit, not just passing it, switches the fade off.
    f.alphaRate = 0.125f;
    f.FadingIn = true;
  });
  this->engine.step();
  this->engine.step();
  EXPECT_FLOAT_EQ(s.alpha(), 0.25f);
  fade.FadingIn = false;
  fade.FadingOut = true;
  this->engine.step();
  EXPECT_FLOAT_EQ(s.alpha(), 0.125f);
  this->engine.step();
  EXPECT_FLOAT_EQ(s.alpha(), 0);
  EXPECT_FALSE(fade.enabled());
}

// With neither flag set there is no jump on enable and no step per frame. No limit is ever reached
// either, so the component stays enabled.
TYPED_TEST(OneWayFadeTest, EnabledWithNoDirectionChangesNothing) {
  GameObject& o = this->engine.createObject("Gel");
  auto& s = this->sprite(o, 0.6f);
  auto& fade = this->template add<TypeParam>(o, [](TypeParam& f) { f.alphaRate = 0.1f; });
  for (int i = 0; i < 5; ++i) this->engine.step();
  EXPECT_FLOAT_EQ(s.alpha(), 0.6f);
  EXPECT_TRUE(fade.enabled());
}

// Unlike the one-way fades, this one needs no flags, does not jump on enable and never disables
// itself.
TEST_F(ScreenEffectsTest, EndlessFadeGoesOutFirstThenInAndFreezesWhenDisabled) {
  GameObject& o = engine.createObject("Glow");
  auto& s = sprite(o, 1);
  auto& fade = add<FadeInOutNew>(o, [](FadeInOutNew& f) { f.alphaRate = 0.25f; });
  // Each end value lasts a single frame: the frame after 0 already shows 0.25, and the frame after
  // 1 shows 0.75.
  const float expected[] = {0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f};
  for (size_t i = 0; i < std::size(expected); ++i) {
    engine.step();
    EXPECT_NEAR(s.alpha(), expected[i], 1e-5f) << "frame " << i + 1;
    EXPECT_TRUE(fade.enabled());
  }
  // Disabled at 0.5 on the way down. A fade that forgot its direction could come back at 0.75, and
  // one that restarted from 1 would show 0.75 too.
  fade.setEnabled(false);
  for (int i = 0; i < 5; ++i) engine.step();
  EXPECT_FLOAT_EQ(s.alpha(), 0.5f);
  fade.setEnabled(true);
  engine.step();
  EXPECT_FLOAT_EQ(s.alpha(), 0.25f) << "carries on in the same direction";
}

// The error must end up in the recorded list and not escape from step(), which would fail the
// test.
TEST_F(ScreenEffectsTest, FadeWithoutSpriteEndsItsStepWithAnError) {
  GameObject& o = engine.createObject("Bare");
  add<FadeOut>(o, [](FadeOut& f) { f.FadingOut = true; });
  engine.step();
  // Has to be an ASSERT, since front() on an empty list is undefined.
  ASSERT_FALSE(errors().empty());
  EXPECT_NE(errors().front().find("has no SpriteRenderer"), std::string::npos);
}

TEST_F(ScreenEffectsTest, ZoomStepsThenHoldsPastItsLimit) {
  struct Case {
    const char* name;
    Zoom direction;
    float start, max, rate;
    std::vector<float> factors;  // the camera's zoom factor after each frame
  };
  // Zooming in, 1.4 is still below 1.5, so one more step is taken to 1.6, where the test then
  // holds it. Zooming out stops against 1, not against maxZoom: 1.1 still steps, 0.9 does not.
  const Case cases[] = {
      {"in: the test comes before the step", Zoom::zoomIn, 1, 1.5f, 0.2f, {1.2f, 1.4f, 1.6f, 1.6f, 1.6f}},
      {"out: down past 1, then holds", Zoom::zoomOut, 1.5f, 2, 0.2f, {1.3f, 1.1f, 0.9f, 0.9f}},
      {"none", Zoom::none, 1, 1.5f, 0.2f, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = engine.createObject("Main Camera");
    auto& cam = add<Camera>(o);
    add<ZoomCamera>(o, [&](ZoomCamera& z) {
      z.Zooming = c.direction;
      // Despite its name, zoomRate takes the starting zoom factor; the change per frame goes into
      // zooming_Rate.
      z.zoomRate = c.start;
      z.maxZoom = c.max;
      z.zooming_Rate = c.rate;
    });
    for (size_t i = 0; i < c.factors.size(); ++i) {
      engine.step();
      EXPECT_NEAR(cam.zoomFactor, c.factors[i], 1e-5f) << "frame " << i + 1;
    }
    engine.destroy(o);
  }
}

// Scene data names the direction, or gives its number in the order in, out, none.
TEST_F(ScreenEffectsTest, ZoomDirectionComesFromSceneDataByNameOrNumber) {
  const ClassInfo* info = Registry::instance().find("ZoomCamera");
  ASSERT_NE(info, nullptr);
  const FieldInfo* f = info->field("Zooming");
  ASSERT_NE(f, nullptr);
  testing::SceneIds ids(engine);
  struct Case {
    nlohmann::json value;
    bool ok;
    Zoom want;
    const char* written;
  };
  // Names are case-sensitive and numbers must be whole and within 0 to 2. A boolean is refused and
  // not read as 1.
  const Case cases[] = {
      {"zoomIn", true, Zoom::zoomIn, "zoomIn"}, {0, true, Zoom::zoomIn, "zoomIn"},
      {"zoomOut", true, Zoom::zoomOut, "zoomOut"}, {1, true, Zoom::zoomOut, "zoomOut"},
      {"none", true, Zoom::none, "none"}, {2, true, Zoom::none, "none"},
      {3, false, {}, ""}, {-1, false, {}, ""}, {"ZoomIn", false, {}, ""}, {1.5, false, {}, ""}, {true, false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    ZoomCamera z;
    // Starting from a different value exposes a read that silently does nothing. Refused values
    // always start from zoomOut, which the check below relies on.
    z.Zooming = c.ok && c.want == Zoom::zoomOut ? Zoom::zoomIn : Zoom::zoomOut;  // anything but the answer
    if (!c.ok) {
      EXPECT_THROW(f->read(z, c.value, ids), DataError);
      EXPECT_EQ(z.Zooming, Zoom::zoomOut) << "a refused value leaves the field alone";
      continue;
    }
    // Whether the value came as a name or a number, writing it back gives the name: 1 is read as
    // zoomOut and written as "zoomOut".
    f->read(z, c.value, ids);
    EXPECT_EQ(z.Zooming, c.want);
    EXPECT_EQ(f->write(z), c.written);
  }
}

}  // namespace
}  // namespace sw
