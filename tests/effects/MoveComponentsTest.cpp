// The moving components: which motion each flag set starts, when the first activation moves
// once, the freeze flags, the slide-outs and which of them wins, and the end callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "effects/BaloonParticle.h"
#include "effects/RotationMotor.h"
#include "effects/moveTo.h"
#include "effects/moveToForNB.h"
#include "effects/moveToNew.h"
#include "platform/tween/TweenManager.h"

namespace sw {
namespace {

// Counts the named calls it receives, with the frame of each.
class MvProbe : public Component {
 public:
  std::vector<uint64_t> arrived;
  void Arrived() { arrived.push_back(engine().frame()); }
  static void bind(Binder<MvProbe>& b) { b.method("Arrived", &MvProbe::Arrived); }
};
SW_REGISTER_COMPONENT(MvProbe);

// Runs a function inside a step's updates, for work that must happen mid-step.
class MvHook : public Component {
 public:
  std::function<void()> onUpdate;
  void update() override {
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
  static void bind(Binder<MvHook>&) {}
};
SW_REGISTER_COMPONENT(MvHook);

class MoveComponentsTest : public testing::EngineWorld {
 protected:
  // Disable and enable, as a controller re-runs a component.
  static void reEnable(Component& c) {
    c.setEnabled(false);
    c.setEnabled(true);
  }
};

void expectAt(const GameObject& o, Vec3 want, const char* when) { testing::expectNear(o.position(), want, when); }

TEST_F(MoveComponentsTest, MotionSelectionTakesTheFirstFlagThatApplies) {
  struct Case {
    const char* name;
    bool by, byLoop, toLoop, to;
    Vec3 afterOneLeg, afterTwoLegs;
  };
  // From (1, 1) with xPos 3, yPos 2: by ends at (4, 3), to at (3, 2); ping-pong comes back.
  const Case cases[] = {
      {"move-by once", true, false, false, false, {4, 3, 0}, {4, 3, 0}},
      {"move-by beats the loops", true, true, true, true, {4, 3, 0}, {4, 3, 0}},
      {"move-by ping-pong", false, true, false, true, {4, 3, 0}, {1, 1, 0}},
      {"move-to ping-pong", false, false, true, true, {3, 2, 0}, {1, 1, 0}},
      {"move-to once", false, false, false, true, {3, 2, 0}, {3, 2, 0}},
      {"no flag, no motion", false, false, false, false, {1, 1, 0}, {1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = object("Mover", {1, 1, 0});
    add<moveTo>(o, [&](moveTo& m) {
      m.xPos = 3;
      m.yPos = 2;
      m.time = 0.5f;
      m.MoveByFlag = c.by;
      m.MoveByFlagInLoop = c.byLoop;
      m.MoveToFlagInLoop = c.toLoop;
      m.MoveToFlag = c.to;
    });
    seconds(0.5);
    expectAt(o, c.afterOneLeg, "one leg");
    seconds(0.5);
    expectAt(o, c.afterTwoLegs, "two legs");
    engine.destroy(o);
  }
}

// Enable and start both ask for the motion at the first activation. When that happens in the
// middle of a step the tween has already begun when the start step asks again, so a second,
// non-identical request would restart it from where it got to: a move-by would overshoot and
// a move-to would arrive a frame late.
// A hint arrow bobs on a tray that slides in: the bob goes along with the tray and stays
// about its own place on it.
TEST_F(MoveComponentsTest, ABobInALoopFollowsItsParent) {
  GameObject& tray = object("Tray", {10, -3, 0});
  GameObject& arrow = object("Arrow", {0, 1, 0}, &tray);
  add<moveTo>(arrow, [](moveTo& m) {
    m.MoveByFlagInLoop = true;
    m.xPos = 0;
    m.yPos = 0.2f;
    m.time = 0.5f;
  });
  TweenRequest slide;
  slide.kind = TweenKind::MoveTo;
  slide.value = {-5, -3, 0};
  slide.axes = AxisXY;
  slide.duration = 1;
  engine.tweens().start(tray, slide);
  for (int i = 0; i < 12; ++i) {
    seconds(0.25);
    const Vec3 t = tray.position(), a = arrow.position();
    EXPECT_NEAR(a.x, t.x, 1e-3f) << "after " << (i + 1) * 0.25 << " s";
    EXPECT_GE(a.y - t.y, 1 - 1e-3f);
    EXPECT_LE(a.y - t.y, 1.2f + 1e-3f);
  }
}

TEST_F(MoveComponentsTest, FirstActivationMidStepMovesOnce) {
  struct Case {
    const char* name;
    bool by;
  };
  for (const auto& c : {Case{"move-by", true}, Case{"move-to", false}}) {
    SCOPED_TRACE(c.name);
    GameObject& o = object("Mover", {1, 0, 0}, nullptr, false);
    add<moveTo>(o, [&](moveTo& m) {
      m.xPos = 2;
      m.time = 0.5f;
      m.MoveByFlag = c.by;
      m.MoveToFlag = !c.by;
    });
    GameObject& h = object("Hook", {});
    add<MvHook>(h).onUpdate = [&] { o.setActive(true); };
    const uint64_t activatedAt = engine.frame() + 1;
    const float end = c.by ? 3.0f : 2.0f;
    while (engine.frame() < activatedAt + 28) engine.step();
    EXPECT_LT(o.position().x, end - 1e-3f) << "arrived early";
    engine.step();  // the 30th frame of a 0.5 s move begun in the activation frame
    EXPECT_NEAR(o.position().x, end, 1e-4f);
    seconds(1);
    EXPECT_NEAR(o.position().x, end, 1e-4f);
    EXPECT_EQ(engine.tweens().count(o, TweenKind::MoveTo) + engine.tweens().count(o, TweenKind::MoveBy), 0);
    engine.destroy(o);
    engine.destroy(h);
  }
}

TEST_F(MoveComponentsTest, FreezeFlagsKeepTheCurrentWorldCoordinate) {
  struct Case {
    const char* name;
    bool freezX, freezY;
    Vec3 end;
  };
  // From (1, 1) towards (3, 2).
  const Case cases[] = {
      {"freezYpos: horizontal", false, true, {3, 1, 0}},
      {"freezXpos: vertical", true, false, {1, 2, 0}},
      {"both: freezYpos wins, x still moves", true, true, {3, 1, 0}},
      {"neither", false, false, {3, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = object("Mover", {1, 1, 0});
    add<moveTo>(o, [&](moveTo& m) {
      m.xPos = 3;
      m.yPos = 2;
      m.time = 0.5f;
      m.MoveToFlag = true;
      m.freezXpos = c.freezX;
      m.freezYpos = c.freezY;
    });
    seconds(0.6);
    expectAt(o, c.end, "end");
    engine.destroy(o);
  }
}

TEST_F(MoveComponentsTest, CustomStartingPositionDepthDiffersBetweenTheTwo) {
  GameObject& a = object("A", {4, 4, 3});
  add<moveTo>(a, [](moveTo& m) {
    m.setCustomStartingPosition = true;
    m.CustomXPos = -1;
    m.CustomYPos = 2;
  });
  GameObject& b = object("B", {4, 4, 3});
  add<moveToNew>(b, [](moveToNew& m) {
    m.setCustomStartingPosition = true;
    m.CustomXPos = -1;
    m.CustomYPos = 2;
  });
  expectAt(a, {-1, 2, 0}, "moveTo");
  expectAt(b, {-1, 2, 1}, "moveToNew");
}

// Slide-outs are written by controllers on a component that has already run, then it is
// enabled again. Both are move-to tweens, so only one can stand.
TEST_F(MoveComponentsTest, SlideOutsAndWhichOneWins) {
  struct Case {
    const char* name;
    bool isNew, left, right;
    float endX;
  };
  const Case cases[] = {
      {"moveTo left", false, true, false, -10},
      {"moveTo right", false, false, true, 5},
      {"moveTo both: right replaces left", false, true, true, 5},
      {"moveToNew left", true, true, false, -10},
      {"moveToNew right", true, false, true, 5},
      {"moveToNew both: left takes precedence", true, true, true, -10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = object("Tool", {1, -2, 0});
    MoveSettings* settings;
    Component* comp;
    if (c.isNew) {
      auto& m = add<moveToNew>(o);
      settings = &m;
      comp = &m;
    } else {
      auto& m = add<moveTo>(o);
      settings = &m;
      comp = &m;
    }
    engine.step();  // started
    settings->MoveOutOfScreen = c.left;
    settings->MoveOutOfScreenRight = c.right;
    reEnable(*comp);
    seconds(0.5);
    expectAt(o, {(1 + c.endX) / 2, -2, 0}, "half way, linear, height kept");
    seconds(0.5);
    expectAt(o, {c.endX, -2, 0}, "after 1 s");
    engine.destroy(o);
  }
}

// At the very first activation the start step asks for the configured motion again after the
// enable step's slide-out, and as a different move-to it replaces the slide-out.
TEST_F(MoveComponentsTest, SlideOutSetBeforeTheFirstActivationLosesToTheStartStep) {
  GameObject& o = object("Tool", {1, 0, 0});
  add<moveTo>(o, [](moveTo& m) {
    m.xPos = 3;
    m.time = 0.5f;
    m.MoveToFlag = true;
    m.MoveOutOfScreen = true;
  });
  seconds(1.1);
  expectAt(o, {3, 0, 0}, "end");
}

TEST_F(MoveComponentsTest, MoveToNewSlideOutCallsBackWithCallFuncOnEnd) {
  GameObject& target = object("Controller", {});
  auto& probe = add<MvProbe>(target);
  GameObject& o = object("Tool", {1, 0, 0});
  auto& m = add<moveToNew>(o, [&](moveToNew& mv) {
    mv.targetObject = target.ref();
    mv.targetFunction = "Arrived";
  });
  engine.step();
  m.MoveOutOfScreen = true;
  m.callFuncOnEnd = true;
  reEnable(m);
  const uint64_t from = engine.frame();
  seconds(2);
  ASSERT_EQ(probe.arrived.size(), 1u);
  EXPECT_EQ(probe.arrived[0], from + 60);
  expectAt(o, {-10, 0, 0}, "end");
}

TEST_F(MoveComponentsTest, MoveToNewEndCallbackOnlyForOneShotMotions) {
  struct Case {
    const char* name;
    bool by, byLoop, toLoop, to, callFuncOnEnd;
    size_t calls;
  };
  const Case cases[] = {
      {"move-to with callback", false, false, false, true, true, 1},
      {"move-by with callback", true, false, false, false, true, 1},
      {"move-to without callback", false, false, false, true, false, 0},
      {"move-to ping-pong never calls back", false, false, true, false, true, 0},
      {"move-by ping-pong never calls back", false, true, false, false, true, 0},
      {"a loop flag beats a one-shot move with callback", true, false, true, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& target = object("Controller", {});
    auto& probe = add<MvProbe>(target);
    GameObject& o = object("Mover", {0, 0, 0});
    add<moveToNew>(o, [&](moveToNew& m) {
      m.xPos = 2;
      m.yPos = 1;
      m.time = 0.5f;
      m.MoveByFlag = c.by;
      m.MoveByFlagInLoop = c.byLoop;
      m.MoveToFlagInLoop = c.toLoop;
      m.MoveToFlag = c.to;
      m.callFuncOnEnd = c.callFuncOnEnd;
      m.targetObject = target.ref();
      m.targetFunction = "Arrived";
    });
    seconds(3);
    EXPECT_EQ(probe.arrived.size(), c.calls);
    if (c.toLoop || c.byLoop) expectAt(o, {0, 0, 0}, "back after an even number of legs");
    engine.destroy(o);
    engine.destroy(target);
  }
}

TEST_F(MoveComponentsTest, MoveToNewCallbackWithoutTargetReachesNobody) {
  GameObject& o = object("Mover", {0, 0, 0});
  add<moveToNew>(o, [](moveToNew& m) {
    m.xPos = 1;
    m.time = 0.1f;
    m.MoveToFlag = true;
    m.callFuncOnEnd = true;
    m.targetFunction = "Arrived";
  });
  seconds(0.5);
  expectAt(o, {1, 0, 0}, "arrived");
  EXPECT_TRUE(errors().empty());
}

TEST_F(MoveComponentsTest, NavigationButtonsSlideToTheirSide) {
  struct Case {
    const char* name;
    bool back, corner;
    float x;
  };
  for (const auto& c : {Case{"next", false, false, 2.58f}, Case{"back", true, false, -2.39f},
                        Case{"next in the corner", false, true, 6.9f}, Case{"back in the corner", true, true, -6.9f}}) {
    SCOPED_TRACE(c.name);
    GameObject& o = object("Button", {9, -3.5f, 0});
    add<moveToForNB>(o, [&](moveToForNB& m) {
      m.BackBtn_Flag = c.back;
      m.toCorner = c.corner;
    });
    seconds(0.25);
    expectAt(o, {(9 + c.x) / 2, -3.5f, 0}, "half way");
    seconds(0.25);
    expectAt(o, {c.x, -3.5f, 0}, "there");
    engine.destroy(o);
  }
}

TEST_F(MoveComponentsTest, BalloonRisesAndRotationMotorSwings) {
  GameObject& balloon = object("Balloon", {2, -4, 0});
  add<BaloonParticle>(balloon);
  GameObject& wheel = object("Wheel", {});
  add<RotationMotor>(wheel);
  engine.step();  // both start; their tweens take their first step here
  seconds(0.5 - 1.0 / 60);
  EXPECT_NEAR(wheel.rotation().zDeg(), 90, 0.01f);
  seconds(0.5);
  EXPECT_NEAR(wheel.rotation().zDeg(), 180, 0.01f);
  seconds(0.5);
  EXPECT_NEAR(wheel.rotation().zDeg(), 90, 0.01f);
  seconds(0.5);
  expectAt(balloon, {2, 16.8f, 0}, "balloon after 1.5 s");
  const float z = wheel.rotation().zDeg();
  EXPECT_TRUE(z < 0.01f || z > 359.99f) << z;
}

}  // namespace
}  // namespace sw
