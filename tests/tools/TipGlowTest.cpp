// The working tip made visible: the ring on a held tool's tip, and targets that grow while the
// tip is near them, back to their own size when it leaves or the tool is let go.
#include <gtest/gtest.h>

#include "../support/ToolWorld.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "tools/DragObject.h"
#include "tools/TipGlow.h"

namespace sw::testing {
namespace {

class TipGlowTest : public ToolWorld {
 protected:
  void SetUp() override {
    ToolWorld::SetUp();
    tool = &boxed("Tool", {-3, -2, 0}, nullptr, {1, 1, 1});
    add<DragObject>(*tool);
    tip = &object("Tip", {-1.5f, 0, 0}, tool);  // 1.5 left of the tool: far from the finger
    ring = &object("Ring", {}, tip, false);
    pins = &object("Pins");
    pin = &boxed("Pin", {2, 2, 0}, pins, {0.6f, 0.6f, 1});
    pin->setLocalScale({0.5f, 0.5f, 1});
    tray = &boxed("Tray", {3, -3, 0}, nullptr, {2, 1, 1});
    other = &boxed("Other", {0, 3, 0}, nullptr, {0.6f, 0.6f, 1});
    glow = &add<TipGlow>(*tip, [&](TipGlow& g) {
      g.Tool = tool->ref();
      g.Ring = ring->ref();
      g.Targets = {pins->ref(), tray->ref()};
    });
    steps(1);
  }
  /// Holds the tool so that its tip is at `w`.
  void tipTo(Vec3 w) {
    dragTo(w - tip->localPosition());
    steps(1);
  }
  GameObject *tool, *tip, *ring, *pins, *pin, *tray, *other;
  TipGlow* glow = nullptr;
};

TEST_F(TipGlowTest, TheRingShowsOnlyWhileTheToolIsHeld) {
  EXPECT_FALSE(ring->activeSelf());
  press(tool->position());
  steps(1);
  EXPECT_TRUE(ring->activeSelf());
  release();
  steps(1);
  EXPECT_FALSE(ring->activeSelf());
  press(other->position());  // a finger down elsewhere is not the tool held
  steps(1);
  EXPECT_FALSE(ring->activeSelf());
  release();
}

TEST_F(TipGlowTest, ATargetGrowsWhileTheTipIsNearAndGoesBackAfter) {
  press(tool->position());
  steps(1);
  struct Case {
    Vec3 tipAt;
    bool pinNear, trayNear;
  };
  // The pin's box is 0.3 wide at its scale: its edge is 0.15 from its centre.
  const Case cases[] = {
      {{2, 2, 0}, true, false},            // on it
      {{2 + 0.15f + 0.75f, 2, 0}, true, false},  // 0.75 from its edge: within a finger
      {{2 + 0.15f + 0.9f, 2, 0}, false, false},  // 0.9 away: not yet
      {{3, -2.2f, 0}, false, true},        // near the tray instead
      {{-5, 3, 0}, false, false},          // near nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tip at " << c.tipAt.x << ", " << c.tipAt.y);
    tipTo(c.tipAt);
    EXPECT_NEAR(pin->localScale().x, c.pinNear ? 0.5f * glow->grow : 0.5f, 1e-5f);
    EXPECT_NEAR(tray->localScale().x, c.trayNear ? glow->grow : 1, 1e-5f);
  }
  tipTo({2, 2, 0});
  release();
  steps(1);
  EXPECT_NEAR(pin->localScale().x, 0.5f, 1e-5f) << "let go: its own size again";
}

TEST_F(TipGlowTest, AnInactiveOrDestroyedTargetIsLeftAlone) {
  press(tool->position());
  steps(1);
  tipTo({2, 2, 0});
  ASSERT_GT(pin->localScale().x, 0.5f);
  pin->setActive(false);  // taken by the tool
  steps(1);
  EXPECT_NEAR(pin->localScale().x, 0.5f, 1e-5f) << "back to its size as it goes";
  tipTo({3, -3, 0});
  engine.destroy(*tray);
  steps(2);
  release();
  steps(1);
  EXPECT_TRUE(errors().empty());
}

// A glow on the tool itself, its box off-centre where the tool works (a dropper's glass end),
// with a light for targets whose size or colour the tool changes.
class LitTipTest : public ToolWorld {
 protected:
  void SetUp() override {
    ToolWorld::SetUp();
    tool = &boxed("Dropper", {-3, -2, 0}, nullptr, {1, 1, 1});
    tool->getComponent<BoxCollider>()->center = {-1, 0, 0};  // the working end, left of the finger
    add<DragObject>(*tool);
    ring = &object("Ring", {0, 5, 0}, nullptr, false);    // anywhere in the scene
    light = &object("Light", {0, 5, 0}, nullptr, false);
    spots = &object("Spots");
    spotA = &boxed("SpotA", {2, 2, 0}, spots, {0.6f, 0.6f, 1});
    spotB = &boxed("SpotB", {3.2f, 2, 0}, spots, {0.6f, 0.6f, 1});
    glow = &add<TipGlow>(*tool, [&](TipGlow& g) {
      g.Ring = ring->ref();
      g.Light = light->ref();
      g.Targets = {spots->ref()};
    });
    steps(1);
  }
  /// Holds the tool so that its working end is at `w` (the finger took it there).
  void endTo(Vec3 w) {
    dragTo(w);
    steps(1);
  }
  GameObject *tool, *ring, *light, *spots, *spotA, *spotB;
  TipGlow* glow = nullptr;
};

TEST_F(LitTipTest, TheRingSitsOnTheWorkingEndAndTheNearestNearTargetIsLitNotGrown) {
  press({-4, -2, 0});  // on the working end, 1 left of the tool's own point
  steps(1);
  struct Case {
    Vec3 endAt;
    GameObject* lit;  // null: the light is off
  };
  const Case cases[] = {
      {{2, 2.3f + 0.7f, 0}, spotA},    // 0.7 above A's edge: within a finger
      {{3.0f, 2, 0}, spotB},           // between the two, nearer B
      {{2.45f, 2, 0}, spotA},          // between the two, nearer A
      {{-4.5f, -2, 0}, nullptr},       // near nothing
      {{2, 2.3f + 0.9f, 0}, nullptr},  // 0.9 above: not yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "end at " << c.endAt.x << ", " << c.endAt.y);
    endTo(c.endAt);
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_NEAR(ring->position().x, c.endAt.x, 1e-4f) << "the ring on the working end, not the tool's point";
    EXPECT_NEAR(tool->position().x, c.endAt.x + 1, 1e-4f);
    EXPECT_NEAR(ring->position().y, c.endAt.y, 1e-4f);
    EXPECT_EQ(light->activeSelf(), c.lit != nullptr);
    if (c.lit) {
      EXPECT_NEAR(light->position().x, c.lit->position().x, 1e-4f);
      EXPECT_NEAR(light->position().y, c.lit->position().y, 1e-4f);
    }
    EXPECT_EQ(spotA->localScale().x, 1) << "lit targets keep their size";
    EXPECT_EQ(spotB->localScale().x, 1);
  }
  endTo({2, 2, 0});
  release();
  steps(1);
  EXPECT_FALSE(ring->activeSelf());
  EXPECT_FALSE(light->activeSelf()) << "let go: nothing lit";
}

}  // namespace
}  // namespace sw::testing
