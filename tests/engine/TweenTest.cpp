// The tween manager and the ease set, driven through Engine::step as the game drives them, and
// the single-precision per-frame arithmetic the game's counters rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"

namespace sw {
namespace {

// Receives the end calls of tweens. A request names its callback by object ref and string, and
// bind ties those strings to the methods here. The tests read the counters after stepping the
// engine.
class TwListener : public Component {
 public:
  int done = 0;
  // Engine frame of each Done call. Comparing the whole vector checks time and number of calls
  // together: {60} fails for a call at step 61 and also for a second call.
  std::vector<uint64_t> doneFrames;
  int repeats = 0;  // Repeat starts the same move-by again this many times
  void Done() {
    ++done;
    doneFrames.push_back(engine().frame());
  }
  void Repeat() {
    ++done;
    // The count drops on every call, including the one that stops. With repeats = 3, calls one to
    // three each start a move and the fourth returns here, so done ends at 4 after three moves.
    if (repeats-- <= 0) return;
    // Every field set here is the same on each call, so the new request is identical to the one
    // that just finished. It is accepted only if the finished tween no longer counts as running
    // when its callback is made.
    TweenRequest r;
    r.kind = TweenKind::MoveBy;
    r.value = {1, 0, 0};
    r.axes = AxisX;
    r.duration = 1;
    r.ease = Ease::Linear;
    r.callbackTarget = gameObject().ref();
    r.callback = "Repeat";
    engine().tweens().start(gameObject(), r);
  }
  static void bind(Binder<TwListener>& b) {
    b.method("Done", &TwListener::Done);
    b.method("Repeat", &TwListener::Repeat);
  }
};
SW_REGISTER_COMPONENT(TwListener);

float angleDiff(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return std::fabs(d);
}

// Builds a request with the linear ease, so that expected values follow directly from the share of
// time passed. The ease has to be set because a plain TweenRequest uses EaseOutExpo. Without an
// axes argument all axes are tweened.
TweenRequest linear(TweenKind kind, Vec3 value, float duration = 1, uint8_t axes = AxisAll) {
  TweenRequest r;
  r.kind = kind;
  r.value = value;
  r.duration = duration;
  r.axes = axes;
  r.ease = Ease::Linear;
  return r;
}

class EngineTweens : public testing::EngineWorld {
 protected:
  /// An object with a listener for the tweens' end calls.
  GameObject& object(const std::string& name, Vec3 at = {}) {
    // This hides the fixture base's own object helper, so objects made through it in these tests
    // carry a TwListener. The listener helper below dereferences the lookup without a check and
    // must only be given such objects.
    GameObject& o = engine.createObject(name);
    o.setLocalPosition(at);
    engine.addComponent<TwListener>(o);
    return o;
  }
  static TwListener& listener(GameObject& o) { return *o.getComponent<TwListener>(); }
  // Takes the request by value and returns the changed copy, so a base request can be reused for
  // several targets.
  TweenRequest withCallback(TweenRequest r, GameObject& target, const char* method = "Done") {
    r.callbackTarget = target.ref();
    r.callback = method;
    return r;
  }
  int count(GameObject& o, TweenKind k) { return engine.tweens().count(o, k); }
};

// --- end points ----------------------------------------------------------------------------

struct EndCase {
  const char* name;
  TweenKind kind;
  Vec3 start;  // position, scale or euler degrees
  Vec3 value;
  // Axes the tween may change. Components of value on other axes must have no effect, and several
  // cases put a 9 there to show it.
  uint8_t axes;
  Vec3 half;  // after half the duration, linear
  Vec3 end;
};
// GoogleTest finds PrintTo through the parameter's namespace and uses it in failure messages.
// Without it, a struct like this would be printed as raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// Reads back the property that a kind of tween changes: world position, local scale or world
// rotation. The default branch covers both rotation kinds.
Vec3 read(const GameObject& o, TweenKind k) {
  switch (k) {
    case TweenKind::MoveTo:
    case TweenKind::MoveBy: return o.position();
    case TweenKind::ScaleTo:
    case TweenKind::ScaleBy: return o.localScale();
    default: return o.rotation().eulerDeg();
  }
}

// Counterpart of read: it sets the same property in the same space, so start, half and end values
// of a case are all comparable.
void put(GameObject& o, TweenKind k, Vec3 v) {
  if (k == TweenKind::MoveTo || k == TweenKind::MoveBy) o.setPosition(v);
  else if (k == TweenKind::ScaleTo || k == TweenKind::ScaleBy) o.setLocalScale(v);
  else o.setRotation(Quat::fromEulerDeg(v));
}

class TweenEnds : public EngineTweens, public ::testing::WithParamInterface<EndCase> {};

// A step is a sixtieth of a second of game time, so a tween of duration 1 is half done after 30
// steps and ends at step 60. The half value allows for rounding, but moves and scales must end on
// exactly the requested number.
TEST_P(TweenEnds, ReachHalfwayAndLandExactlyOnTheEndValue) {
  const EndCase& c = GetParam();
  GameObject& o = object("Mover");
  put(o, c.kind, c.start);
  ASSERT_TRUE(engine.tweens().start(o, withCallback(linear(c.kind, c.value, 1, c.axes), o)));
  EXPECT_EQ(count(o, c.kind), 1);
  steps(30);
  const Vec3 h = read(o, c.kind);
  const bool rotation = c.kind == TweenKind::RotateTo || c.kind == TweenKind::RotateBy;
  // Only z is compared for rotations, and by angle distance, because the same orientation can be
  // read back as 0 or as nearly 360 degrees.
  if (rotation) {
    EXPECT_LT(angleDiff(h.z, c.half.z), 1e-2f) << h.z;
  } else {
    EXPECT_NEAR(h.x, c.half.x, 1e-5);
    EXPECT_NEAR(h.y, c.half.y, 1e-5);
    EXPECT_NEAR(h.z, c.half.z, 1e-5);
  }
  steps(30);
  const Vec3 e = read(o, c.kind);
  if (rotation) {
    EXPECT_LT(angleDiff(e.z, c.end.z), 1e-3f) << e.z;
  } else {  // the end value itself, not a value one rounding away from it
    EXPECT_EQ(e.x, c.end.x);
    EXPECT_EQ(e.y, c.end.y);
    EXPECT_EQ(e.z, c.end.z);
  }
  // The tween has left the manager in the same step that delivered its end value and its single
  // callback.
  EXPECT_EQ(count(o, c.kind), 0);
  EXPECT_EQ(listener(o).done, 1);
  EXPECT_EQ(listener(o).doneFrames, std::vector<uint64_t>{60});
}

// MoveTo and ScaleTo name the end value, while the By kinds add to the start: MoveByXY goes from
// (1, 2, 3) to (3, -2, 3) and ignores the 9 on z. RotateTo takes the shorter way: 350 to 10 is +20
// and passes 0 half way, and 0 to 270 is -90, so half way is -45, read as 315. RotateBy keeps the
// full amount: 360 passes 180 and ends where it began.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenEnds,
    ::testing::Values(
        EndCase{"MoveToAllAxes", TweenKind::MoveTo, {1, 2, 3}, {4, -2, 0}, AxisAll, {2.5f, 0, 1.5f}, {4, -2, 0}},
        EndCase{"MoveToXOnly", TweenKind::MoveTo, {1, 2, 3}, {5, 9, 9}, AxisX, {3, 2, 3}, {5, 2, 3}},
        EndCase{"MoveToXYKeepsZ", TweenKind::MoveTo, {1, 2, 3}, {5, 6, 9}, AxisXY, {3, 4, 3}, {5, 6, 3}},
        EndCase{"MoveByXY", TweenKind::MoveBy, {1, 2, 3}, {2, -4, 9}, AxisXY, {2, 0, 3}, {3, -2, 3}},
        EndCase{"MoveToHomePosition", TweenKind::MoveTo, {2.21f, -4.01f, 0}, {-0.1299f, -3.86f, 0}, AxisXY,
                {1.04005f, -3.935f, 0}, {-0.1299f, -3.86f, 0}},
        EndCase{"MoveToBackwards", TweenKind::MoveTo, {0.7f, 0, 0}, {0.1f, 0, 0}, AxisX, {0.4f, 0, 0}, {0.1f, 0, 0}},
        EndCase{"ScaleToXYKeepsZ", TweenKind::ScaleTo, {1, 1, 1}, {2, 0.5f, 7}, AxisXY, {1.5f, 0.75f, 1}, {2, 0.5f, 1}},
        EndCase{"ScaleToYZero", TweenKind::ScaleTo, {0.8f, 0.8f, 1}, {0, 0, 0}, AxisY, {0.8f, 0.4f, 1}, {0.8f, 0, 1}},
        EndCase{"RotateToZ", TweenKind::RotateTo, {0, 0, 0}, {0, 0, 90}, AxisZ, {0, 0, 45}, {0, 0, 90}},
        EndCase{"RotateToTheShortWayThroughZero", TweenKind::RotateTo, {0, 0, 350}, {0, 0, 10}, AxisZ, {0, 0, 0},
                {0, 0, 10}},
        EndCase{"RotateToNegativeAngle", TweenKind::RotateTo, {0, 0, 0}, {0, 0, -128.6f}, AxisZ, {0, 0, -64.3f},
                {0, 0, -128.6f}},
        EndCase{"RotateTo270GoesBack90", TweenKind::RotateTo, {0, 0, 0}, {0, 0, 270}, AxisZ, {0, 0, 315},
                {0, 0, 270}},
        EndCase{"RotateByAFullTurn", TweenKind::RotateBy, {0, 0, 0}, {0, 0, 360}, AxisZ, {0, 0, 180}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- timing ----------------------------------------------------------------------------------

struct FinishCase {
  const char* name;
  float duration;
  int frame;  // the step whose game time reaches the duration
};
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class TweenFinish : public EngineTweens, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(TweenFinish, CallbackComesAtTheStepThatReachesTheDuration) {
  const FinishCase& c = GetParam();
  GameObject& o = object("Mover");
  engine.tweens().start(o, withCallback(linear(TweenKind::MoveTo, {4, 0, 0}, c.duration, AxisX), o));
  // Three steps more than needed, so that a late or repeated callback would show up in doneFrames.
  steps(c.frame + 3);
  EXPECT_EQ(listener(o).doneFrames, std::vector<uint64_t>{static_cast<uint64_t>(c.frame)});
}

// The frame is the duration times 60: 1.7 gives 102 and 3.1 gives 186. These durations have no
// exact float value, so a sum of step times that drifted could finish one step off. A zero
// duration still waits for step 1 instead of calling back from within start.
INSTANTIATE_TEST_SUITE_P(Durations, TweenFinish,
                         ::testing::Values(FinishCase{"Zero", 0, 1}, FinishCase{"Tenth", 0.1f, 6},
                                           FinishCase{"Half", 0.5f, 30}, FinishCase{"One", 1, 60},
                                           FinishCase{"OnePointSeven", 1.7f, 102}, FinishCase{"ThreePointOne", 3.1f, 186},
                                           FinishCase{"Twenty", 20, 1200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTweens, DurationZeroJumpsToTheEndOnTheNextStep) {
  GameObject& o = object("Mover", {1, 1, 0});
  engine.tweens().start(o, withCallback(linear(TweenKind::MoveTo, {-8, 3, 0}, 0, AxisXY), o));
  EXPECT_EQ(o.position(), (Vec3{1, 1, 0})) << "nothing moves before the step";
  engine.step();
  EXPECT_EQ(o.position(), (Vec3{-8, 3, 0}));
  EXPECT_EQ(listener(o).done, 1);
  // The further steps show that a finished zero-length tween is gone and does not fire again.
  steps(5);
  EXPECT_EQ(listener(o).done, 1);
}

// The start value is read when the delay ends, not when the tween is requested. The delay covers
// 30 steps and the object is moved to 2 after 10 of them, so the run goes from 2 to 4.
TEST_F(EngineTweens, DelayHoldsTheTweenAndItStartsFromWhereTheObjectIsThen) {
  GameObject& o = object("Mover");
  TweenRequest r = linear(TweenKind::MoveTo, {4, 0, 0}, 0.5f, AxisX);
  r.delay = 0.5f;
  engine.tweens().start(o, r);
  steps(10);
  EXPECT_EQ(o.position().x, 0);
  o.setPosition({2, 0, 0});  // moved by game code while the tween waits
  // 10 + 35 = 45 steps in all. With 30 spent on the delay, 15 of the 30 running steps are done,
  // which gives 2 + 0.5 x 2 = 3.
  steps(35);                  // 15 steps into the run: half way from 2 to 4
  EXPECT_NEAR(o.position().x, 3, 1e-4);
  steps(15);
  EXPECT_EQ(o.position().x, 4);
}

TEST_F(EngineTweens, DefaultEaseIsEaseOutExpo) {
  EXPECT_EQ(TweenRequest{}.ease, Ease::EaseOutExpo);
  GameObject& o = object("Mover");
  TweenRequest r;
  r.kind = TweenKind::MoveTo;
  r.value = {4, 0, 0};
  r.duration = 1;
  engine.tweens().start(o, r);
  // easeOutExpo is 1 - 2^(-10t). At t = 6/60 = 0.1 that is 0.5, and half of the way from 0 to 4 is
  // 2. A linear ease would give 0.4.
  steps(6);  // a tenth of the way in time is half of it in easeOutExpo (1 - 2^-1)
  EXPECT_NEAR(o.position().x, 2, 1e-3);
}

// --- same kind, other kinds --------------------------------------------------------------------

struct ReplaceCase {
  const char* name;
  // Edits a copy of the running request. The second object is passed in for the case that
  // redirects the callback.
  std::function<void(TweenRequest&, GameObject& other)> change;
  // The result expected from start: true when the edited request takes the place of the running
  // one, false when it is dropped as a duplicate.
  bool replaces;
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class TweenReplace : public EngineTweens, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(TweenReplace, SameKindReplacesWhenAnyValueDiffersAndIsDroppedWhenIdentical) {
  const ReplaceCase& c = GetParam();
  GameObject& o = object("Mover");
  GameObject& other = object("Other");
  const TweenRequest base = withCallback(linear(TweenKind::MoveTo, {4, 0, 0}, 1, AxisX), o);
  engine.tweens().start(o, base);
  // The second request comes half way through the first. Thirty steps later a kept tween is
  // finished, while a replacement, whose duration is at least 1 in every case, is still running.
  steps(30);
  TweenRequest again = base;
  c.change(again, other);
  EXPECT_EQ(engine.tweens().start(o, again), c.replaces);
  EXPECT_EQ(count(o, TweenKind::MoveTo), 1) << "one tween per kind";
  steps(30);
  if (c.replaces) {
    // The new one started over at step 30 and is still running; the replaced one never completed.
    EXPECT_EQ(count(o, TweenKind::MoveTo), 1);
    // Both listeners are summed because one case sends its callback to the other object.
    EXPECT_EQ(listener(o).done + listener(other).done, 0);
  } else {
    EXPECT_EQ(count(o, TweenKind::MoveTo), 0) << "the running one kept its progress";
    EXPECT_EQ(o.position().x, 4);
    EXPECT_EQ(listener(o).done, 1);
  }
}

// Each case after the first changes a single field, and each must count as a difference, even a
// value on an axis that is not tweened. A field added to TweenRequest needs its own case here, or
// leaving it out of the comparison would go unnoticed.
INSTANTIATE_TEST_SUITE_P(
    EveryValue, TweenReplace,
    ::testing::Values(ReplaceCase{"Identical", [](TweenRequest&, GameObject&) {}, false},
                      ReplaceCase{"Value", [](TweenRequest& r, GameObject&) { r.value.x = 5; }, true},
                      ReplaceCase{"UnusedAxisValue", [](TweenRequest& r, GameObject&) { r.value.y = 1; }, true},
                      ReplaceCase{"Axes", [](TweenRequest& r, GameObject&) { r.axes = AxisXY; }, true},
                      ReplaceCase{"Duration", [](TweenRequest& r, GameObject&) { r.duration = 2; }, true},
                      ReplaceCase{"Delay", [](TweenRequest& r, GameObject&) { r.delay = 0.1f; }, true},
                      ReplaceCase{"Ease", [](TweenRequest& r, GameObject&) { r.ease = Ease::EaseInQuad; }, true},
                      ReplaceCase{"Loop", [](TweenRequest& r, GameObject&) { r.loop = LoopMode::PingPong; }, true},
                      ReplaceCase{"Local", [](TweenRequest& r, GameObject&) { r.local = true; }, true},
                      ReplaceCase{"CallbackTarget", [](TweenRequest& r, GameObject& other) { r.callbackTarget = other.ref(); },
                                  true},
                      ReplaceCase{"CallbackName", [](TweenRequest& r, GameObject&) { r.callback = "Repeat"; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTweens, DifferentKindsRunSideBySide) {
  GameObject& o = object("Mover");
  auto& t = engine.tweens();
  EXPECT_TRUE(t.start(o, linear(TweenKind::MoveTo, {4, 0, 0}, 1, AxisX)));
  // Both moves write the same position, one on x and the other on y. The end position (4, 3, 0) is
  // reached only if neither overwrites the other's axis.
  EXPECT_TRUE(t.start(o, linear(TweenKind::MoveBy, {0, 3, 0}, 1, AxisY)));
  EXPECT_TRUE(t.start(o, linear(TweenKind::ScaleTo, {2, 2, 1}, 1, AxisXY)));
  EXPECT_TRUE(t.start(o, linear(TweenKind::RotateTo, {0, 0, 90}, 1, AxisZ)));
  for (TweenKind k : {TweenKind::MoveTo, TweenKind::MoveBy, TweenKind::ScaleTo, TweenKind::RotateTo})
    EXPECT_EQ(count(o, k), 1);
  EXPECT_EQ(count(o, TweenKind::ScaleBy), 0);
  steps(60);
  EXPECT_EQ(o.position(), (Vec3{4, 3, 0}));
  EXPECT_EQ(o.localScale(), (Vec3{2, 2, 1}));
  EXPECT_LT(angleDiff(o.rotation().zDeg(), 90), 1e-3f);
  for (TweenKind k : {TweenKind::MoveTo, TweenKind::MoveBy, TweenKind::ScaleTo, TweenKind::RotateTo})
    EXPECT_EQ(count(o, k), 0);
}

TEST_F(EngineTweens, PartialAxesLeaveOtherAxesToWhoeverSetsThem) {
  GameObject& o = object("Mover", {0, 1, 2});
  engine.tweens().start(o, linear(TweenKind::MoveTo, {4, 9, 9}, 1, AxisX));
  steps(20);
  // x is passed back unchanged, so the edit touches only y. The 7 survives to the end because a
  // tween limited to AxisX leaves the current y alone and does not restore the 1 it began with.
  o.setPosition({o.position().x, 7, 2});  // game code moves y mid-tween
  steps(40);
  EXPECT_EQ(o.position(), (Vec3{4, 7, 2}));
}

// Neither loop mode ever completes, so the callback in the request must not fire and the tweens
// stay in the manager.
TEST_F(EngineTweens, PingPongAndLoopRunForeverAndNeverCallBack) {
  GameObject& pp = object("PingPong");
  GameObject& lp = object("Loop");
  TweenRequest r = withCallback(linear(TweenKind::MoveTo, {4, 0, 0}, 1, AxisX), pp);
  r.loop = LoopMode::PingPong;
  engine.tweens().start(pp, r);
  r.loop = LoopMode::Loop;
  r.callbackTarget = lp.ref();
  engine.tweens().start(lp, r);
  const struct {
    int step;
    // Positions for a way of 4 that takes 60 steps. At step 105 the ping-pong is 45 steps into its
    // way back, 4 x (1 - 0.75) = 1, and the loop is 45 steps into its second cycle, 4 x 0.75 = 3.
    float pingPong, loop;
  } samples[] = {{30, 2, 2}, {60, 4, 0}, {90, 2, 2}, {105, 1, 3}, {120, 0, 0}, {150, 2, 2}};
  int at = 0;
  for (const auto& s : samples) {
    // Sample steps count from the start of the test, so only the difference is run. The samples
    // must stay in ascending order.
    steps(s.step - at);
    at = s.step;
    EXPECT_NEAR(pp.position().x, s.pingPong, 1e-3) << "ping-pong at step " << s.step;
    // A loop restarts at its start value when a cycle ends.
    if (s.loop != 0) {
      EXPECT_NEAR(lp.position().x, s.loop, 1e-3) << "loop at step " << s.step;
    }
  }
  steps(6000 - at);
  EXPECT_EQ(count(pp, TweenKind::MoveTo), 1);
  EXPECT_EQ(count(lp, TweenKind::MoveTo), 1);
  EXPECT_EQ(listener(pp).done + listener(lp).done, 0);
}

TEST_F(EngineTweens, OneHugeStepDeliversTheEndValueAndOneCallback) {
  GameObject& a = object("A");
  GameObject& b = object("B");
  engine.tweens().start(a, withCallback(linear(TweenKind::MoveTo, {0.7f, -8, 0}, 1, AxisXY), a));
  TweenRequest delayed = withCallback(linear(TweenKind::ScaleTo, {0, 0, 0}, 2, AxisXY), b);
  delayed.delay = 1;
  engine.tweens().start(b, delayed);
  // One step now covers about 1000 / 60 = 16.7 seconds of game time. That is past the first
  // tween's duration of 1 and past the second's delay and duration of 1 + 2 = 3, so the second
  // must leave its delay and finish within a single step.
  engine.setTimeScale(1000);
  engine.step();
  EXPECT_EQ(a.position(), (Vec3{0.7f, -8, 0}));
  // z keeps the scale of 1 because the request covers only x and y.
  EXPECT_EQ(b.localScale(), (Vec3{0, 0, 1}));
  EXPECT_EQ(listener(a).done, 1);
  EXPECT_EQ(listener(b).done, 1);
  engine.setTimeScale(1);
  steps(10);
  EXPECT_EQ(listener(a).done, 1);
  EXPECT_EQ(listener(b).done, 1);
  EXPECT_EQ(engine.tweens().size(), 0u);
}

TEST_F(EngineTweens, PauseAndResumeByKind) {
  GameObject& o = object("Mover");
  auto& t = engine.tweens();
  t.start(o, withCallback(linear(TweenKind::MoveTo, {4, 0, 0}, 1, AxisX), o));
  t.start(o, linear(TweenKind::ScaleTo, {2, 2, 1}, 1, AxisXY));
  steps(30);
  t.pause(o, TweenKind::MoveTo);
  t.pause(o, TweenKind::RotateTo);  // none running: nothing happens
  EXPECT_EQ(count(o, TweenKind::MoveTo), 1) << "a paused tween still counts";
  const float held = o.position().x;
  steps(60);
  EXPECT_EQ(o.position().x, held);
  EXPECT_EQ(o.localScale().x, 2) << "the other kind went on";
  EXPECT_EQ(listener(o).done, 0);
  t.resume(o, TweenKind::MoveTo);
  // Paused time does not count. 30 steps ran before the pause, so the tween needs exactly 30 more:
  // nothing after 29, the callback on the next one.
  steps(29);
  EXPECT_EQ(listener(o).done, 0);
  steps(1);
  EXPECT_EQ(o.position().x, 4);
  EXPECT_EQ(listener(o).done, 1);
}

// --- world and local -----------------------------------------------------------------------------

struct SpaceCase {
  const char* name;
  TweenKind kind;
  bool local;
  Vec3 value;
  bool moveParentMidway;  // the parent moves by (5, 0, 0) half way through
  Vec3 world;             // expected end, world (for rotations: z degrees in .z)
  Vec3 localValue;        // expected end, local
  uint8_t axes = 0;       // 0: z for rotations, x and y for moves
};
void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.name; }

class TweenSpace : public EngineTweens, public ::testing::WithParamInterface<SpaceCase> {};

// The parent stands at (10, 0, 0) with scale 2, so world and local coordinates differ in both
// offset and size. Each case checks the child's end in both spaces, which shows that the request's
// local flag picks the space of the target.
TEST_P(TweenSpace, WorldTweensHitWorldTargetsLocalTweensLocalOnes) {
  const SpaceCase& c = GetParam();
  GameObject& parent = engine.createObject("Parent");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalScale({2, 2, 1});
  // The parent is turned only for rotation cases. For moves it stays at 0, so the expected
  // positions need just its offset and scale.
  parent.setLocalRotation(Quat::fromZDeg(c.kind == TweenKind::RotateTo ? 30 : 0));
  GameObject& child = engine.createObject("Child", &parent);
  const uint8_t byKind = c.kind == TweenKind::RotateTo ? AxisZ : AxisXY;
  const uint8_t axes = c.axes ? c.axes : byKind;
  TweenRequest r = linear(c.kind, c.value, 1, axes);
  r.local = c.local;
  engine.tweens().start(child, r);
  steps(30);
  // A world tween has to end on its target although the parent moved under it, so its local result
  // changes. A local tween keeps its local target and is carried along in the world.
  if (c.moveParentMidway) parent.setLocalPosition(parent.localPosition() + Vec3{5, 0, 0});
  steps(30);
  if (c.kind == TweenKind::RotateTo) {
    EXPECT_LT(angleDiff(child.rotation().zDeg(), c.world.z), 1e-2f) << child.rotation().zDeg();
    EXPECT_LT(angleDiff(child.localRotation().zDeg(), c.localValue.z), 1e-2f) << child.localRotation().zDeg();
  } else {
    EXPECT_NEAR(child.position().x, c.world.x, 1e-4);
    EXPECT_NEAR(child.position().y, c.world.y, 1e-4);
    EXPECT_NEAR(child.localPosition().x, c.localValue.x, 1e-4);
    EXPECT_NEAR(child.localPosition().y, c.localValue.y, 1e-4);
  }
}

// A local position is (world - 10) / 2 on x and world / 2 on y: world (1, 2) is local (-4.5, 1).
// With the parent moved to 15, x becomes (1 - 15) / 2 = -7. WorldMoveBy starts at the child's
// world (10, 0) and ends at (11, 2), local (0.5, 1). For rotations the parent's 30 degrees are the
// difference: world 90 is local 60, and local 90 is world 120.
INSTANTIATE_TEST_SUITE_P(
    Spaces, TweenSpace,
    ::testing::Values(
        SpaceCase{"WorldMove", TweenKind::MoveTo, false, {1, 2, 0}, false, {1, 2, 0}, {-4.5f, 1, 0}},
        SpaceCase{"LocalMove", TweenKind::MoveTo, true, {1, 2, 0}, false, {12, 4, 0}, {1, 2, 0}},
        SpaceCase{"WorldMoveWhileParentMoves", TweenKind::MoveTo, false, {1, 2, 0}, true, {1, 2, 0}, {-7, 1, 0}},
        SpaceCase{"LocalMoveWhileParentMoves", TweenKind::MoveTo, true, {1, 2, 0}, true, {17, 4, 0}, {1, 2, 0}},
        SpaceCase{"WorldMoveBy", TweenKind::MoveBy, false, {1, 2, 0}, false, {11, 2, 0}, {0.5f, 1, 0}},
        SpaceCase{"WorldRotate", TweenKind::RotateTo, false, {0, 0, 90}, false, {0, 0, 90}, {0, 0, 60}},
        SpaceCase{"LocalRotate", TweenKind::RotateTo, true, {0, 0, 90}, false, {0, 0, 120}, {0, 0, 90}},
        // Every axis tweened: nothing of the object's current value is kept.
        SpaceCase{"WorldMoveAllAxesWhileParentMoves", TweenKind::MoveTo, false, {1, 2, 0}, true, {1, 2, 0},
                  {-7, 1, 0}, AxisAll},
        SpaceCase{"LocalMoveAllAxesWhileParentMoves", TweenKind::MoveTo, true, {1, 2, 0}, true, {17, 4, 0},
                  {1, 2, 0}, AxisAll},
        SpaceCase{"WorldMoveByAllAxes", TweenKind::MoveBy, false, {1, 2, 0}, false, {11, 2, 0}, {0.5f, 1, 0},
                  AxisAll},
        SpaceCase{"WorldRotateAllAxes", TweenKind::RotateTo, false, {0, 0, 90}, false, {0, 0, 90}, {0, 0, 60},
                  AxisAll}),
    [](const auto& info) { return std::string(info.param.name); });

// --- callbacks -----------------------------------------------------------------------------------

TEST_F(EngineTweens, CallbackGoesByNameToTheGivenObject) {
  GameObject& needle = object("Needle");
  GameObject& controller = object("Controller");
  engine.tweens().start(needle, withCallback(linear(TweenKind::MoveTo, {1, 0, 0}, 0.5f), controller));
  steps(30);
  EXPECT_EQ(listener(controller).done, 1);
  EXPECT_EQ(listener(needle).done, 0);
}

TEST_F(EngineTweens, CallbackToADestroyedTargetIsDroppedQuietly) {
  GameObject& needle = object("Needle");
  GameObject& controller = object("Controller");
  engine.tweens().start(needle, withCallback(linear(TweenKind::MoveTo, {1, 0, 0}, 0.5f), controller));
  engine.destroy(controller);
  // The tween belongs to the needle, so it runs to its end at step 30. Only the call to the
  // destroyed controller is skipped.
  steps(31);
  EXPECT_EQ(needle.position().x, 1);
  EXPECT_EQ(engine.tweens().size(), 0u);
}

TEST_F(EngineTweens, TweensOfADestroyedObjectGoWithItWithoutCallback) {
  GameObject& needle = object("Needle");
  GameObject& controller = object("Controller");
  engine.tweens().start(needle, withCallback(linear(TweenKind::MoveTo, {1, 0, 0}, 0.5f), controller));
  engine.tweens().start(needle, withCallback(linear(TweenKind::ScaleTo, {2, 2, 2}, 0.5f), controller));
  steps(5);
  engine.destroy(needle);
  // Checked before any further step: destroy itself removes the object's tweens. The 40 steps
  // after it go past the planned end at step 30 to show that no call was left behind.
  EXPECT_EQ(engine.tweens().size(), 0u);
  steps(40);
  EXPECT_EQ(listener(controller).done, 0);
}

TEST_F(EngineTweens, CallbackMayStartTheSameTweenAgain) {
  GameObject& o = object("Walker");
  listener(o).repeats = 3;
  listener(o).Repeat();  // starts the first move-by (and counts as a call)
  steps(60);
  EXPECT_EQ(count(o, TweenKind::MoveBy), 1) << "the callback started the same request again";
  // Each callback starts the next move in the very step that ended the last one. The three moves
  // therefore finish at steps 60, 120 and 180, and x is 3.
  steps(120);
  EXPECT_EQ(o.position().x, 3);
  EXPECT_EQ(listener(o).done, 4);
  EXPECT_EQ(count(o, TweenKind::MoveBy), 0);
}

// --- bookkeeping: order, removal, objects that go -------------------------------------------------

// Notes its object's name in a shared log when called back; Kill destroys `victim` first.
class TwLog : public Component {
 public:
  // Points at the log of the fixture, so several objects write to one list and their order shows.
  // It has to be set before the first call; the logged helper does that.
  std::vector<std::string>* log = nullptr;
  GameObject* victim = nullptr;
  void Done() { log->push_back(gameObject().name()); }
  void Kill() {
    Done();
    if (victim) engine().destroy(*victim);
  }
  static void bind(Binder<TwLog>& b) {
    b.method("Done", &TwLog::Done);
    b.method("Kill", &TwLog::Kill);
  }
};
SW_REGISTER_COMPONENT(TwLog);

// Destroys its own object in its update and then starts a tween on it, as a tool that throws
// itself away and still asks for its fly-out does.
class TwThrowAway : public Component {
 public:
  GameObject* controller = nullptr;
  bool done = false;
  void update() override {
    if (done) return;
    // Set before anything else happens, so a further update could not destroy the object or start
    // the tween again.
    done = true;
    engine().destroy(gameObject());
    TweenRequest r = linearTween(TweenKind::MoveTo, {5, 5, 5}, AxisAll, 0.1f);
    // The object is already marked for destruction here, but still exists for the rest of the
    // step, so its reference can be used.
    engine().tweens().start(gameObject(), sw::withCallback(r, *controller, "Done"));
  }
  static void bind(Binder<TwThrowAway>&) {}
};
SW_REGISTER_COMPONENT(TwThrowAway);

// Covers the manager's list. A removed tween's place is filled by the last entry, so removals
// change the order in which later callbacks come and the position at which each tween is found.
// Objects made with logged carry both TwListener and TwLog.
class TweenBookkeeping : public EngineTweens {
 protected:
  std::vector<std::string> log;
  GameObject& logged(const std::string& name) {
    GameObject& o = object(name);
    engine.addComponent<TwLog>(o).log = &log;
    return o;
  }
  // A half-second move, so 30 steps. The x argument is there to make a request differ from a
  // running one, which start would otherwise drop.
  TweenRequest move(GameObject& callbackTo, const char* method = "Done", float x = 4) {
    return withCallback(linear(TweenKind::MoveTo, {x, 0, 0}, 0.5f, AxisX), callbackTo, method);
  }
};

TEST_F(TweenBookkeeping, CallbacksOfOneStepFollowTheOrderThatStopsAndReplacementsLeave) {
  GameObject& w = logged("W");
  GameObject& x = logged("X");
  GameObject& y = logged("Y");
  GameObject& z = logged("Z");
  auto& t = engine.tweens();
  // The list goes from W X Y Z to Z X Y when W's tween is taken out, to Z X Y W with the
  // replacement, and to Z W Y once X is stopped. All three end at step 30 and call back in that
  // order.
  for (GameObject* o : {&w, &x, &y, &z}) t.start(*o, move(*o));
  // Replacing W's tween takes it out (the last one, Z's, fills its place) and adds the new one
  // at the end; stopping X's then moves W's into X's place.
  ASSERT_TRUE(t.start(w, move(w, "Done", 5)));
  t.stop(x, TweenKind::MoveTo);
  EXPECT_EQ(count(x, TweenKind::MoveTo), 0);
  for (GameObject* o : {&w, &y, &z}) EXPECT_EQ(count(*o, TweenKind::MoveTo), 1) << o->name();
  steps(29);
  EXPECT_TRUE(log.empty());
  steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Z", "W", "Y"}));
  EXPECT_EQ(w.position().x, 5) << "the replacement's value";
  EXPECT_EQ(x.position().x, 0) << "stopped before its first step";
  EXPECT_EQ(y.position().x, 4);
  EXPECT_EQ(z.position().x, 4);
  EXPECT_EQ(t.size(), 0u);
}

TEST_F(TweenBookkeeping, PauseStopAndCountFindTheRightTweenAfterOthersMoved) {
  std::vector<GameObject*> objects;
  for (const char* name : {"A", "B", "C", "D", "E"}) objects.push_back(&logged(name));
  auto& t = engine.tweens();
  for (GameObject* o : objects) {
    t.start(*o, move(*o));
    t.start(*o, linear(TweenKind::ScaleTo, {2, 2, 1}, 0.25f, AxisXY));  // ends first, at step 15
  }
  // The scales end at step 15 and give up their places from front to back, each filled by the last
  // entry. The moves then stand as A, E, B, D, C. Stopping D puts C in its place, and with B
  // paused the calls come as A, E, C.
  steps(15);  // every scale ended: the moves were shuffled by the removals
  t.pause(*objects[1], TweenKind::MoveTo);
  t.stop(*objects[3], TweenKind::MoveTo);
  steps(15);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "E", "C"}));
  EXPECT_EQ(count(*objects[1], TweenKind::MoveTo), 1);
  EXPECT_EQ(objects[1]->position().x, 2) << "held half way";
  EXPECT_EQ(objects[3]->position().x, 2) << "stopped half way";
  t.resume(*objects[1], TweenKind::MoveTo);
  // B had run 15 of its 30 steps before the pause, so 15 more complete it.
  steps(15);
  EXPECT_EQ(log.back(), "B");
  EXPECT_EQ(objects[1]->position().x, 4);
  EXPECT_EQ(t.size(), 0u);
}

TEST_F(TweenBookkeeping, ACallbackDestroyingALaterTargetDropsOnlyThatCall) {
  GameObject& first = logged("First");
  GameObject& second = logged("Second");
  GameObject& third = logged("Third");
  // All three tweens end in the same step. First's call destroys Second before Second's own call
  // is due, so that call must be skipped while Third's still goes out.
  first.getComponent<TwLog>()->victim = &second;
  engine.tweens().start(first, move(first, "Kill"));
  engine.tweens().start(second, move(second));
  engine.tweens().start(third, move(third));
  steps(30);
  EXPECT_EQ(log, (std::vector<std::string>{"First", "Third"}));
  EXPECT_EQ(engine.tweens().size(), 0u);
}

TEST_F(TweenBookkeeping, ATweenStartedOnAnObjectAlreadyDestroyedIsDroppedWithoutCallback) {
  GameObject& controller = logged("Controller");
  // In a component's update: the object is destroyed and tweened in the same step.
  GameObject& thrown = object("Thrown", {1, 1, 1});
  engine.addComponent<TwThrowAway>(thrown).controller = &controller;
  // Outside a step: destroyed first, tweened before the next step frees it.
  GameObject& dropped = object("Dropped", {1, 1, 1});
  engine.destroy(dropped);
  engine.tweens().start(dropped, move(controller));
  // This step covers both ways in: Thrown destroys and tweens itself during its update, and
  // Dropped was destroyed before the step began. In both cases the tween is gone by the end of the
  // step.
  engine.step();
  EXPECT_EQ(engine.tweens().size(), 0u);
  // 41 steps in all, past both tweens' durations of 6 and 30 steps, so a callback that was merely
  // delayed would be in the log.
  steps(40);
  EXPECT_TRUE(log.empty());
  // The freed slots are used again by new objects, which start with no tweens of their own.
  GameObject& next = logged("Next");
  GameObject& after = logged("After");
  for (GameObject* o : {&next, &after})
    for (TweenKind k : {TweenKind::MoveTo, TweenKind::ScaleTo}) EXPECT_EQ(count(*o, k), 0) << o->name();
  engine.tweens().start(next, move(next));
  steps(30);
  EXPECT_EQ(log, std::vector<std::string>{"Next"});
  EXPECT_EQ(next.position().x, 4);
}

// An object slot is reused after its object is freed, so a slot index alone does not identify a
// tween's owner. When a left-over tween is moved within the list, the manager must not record its
// new place for the new object that now has the same index.
TEST_F(TweenBookkeeping, ATweenLeftOnADestroyedObjectDoesNotTakeTheSlotOfItsSuccessor) {
  GameObject& f0 = logged("F0");
  GameObject& f1 = logged("F1");
  GameObject& gone = object("Gone");
  const uint32_t index = gone.id().index;
  auto& t = engine.tweens();
  t.start(f0, move(f0));
  t.start(f1, move(f1));
  engine.destroy(gone);
  t.start(gone, move(f0));
  t.pause(gone, TweenKind::MoveTo);  // paused: it stays in the list after its object is freed
  engine.step();
  GameObject& next = logged("Next");
  ASSERT_EQ(next.id().index, index) << "the freed object slot is used again";
  t.start(next, move(next));
  t.stop(f1, TweenKind::MoveTo);  // Next's tween moves into F1's place
  t.stop(f0, TweenKind::MoveTo);  // the left-over tween moves into F0's place
  // The list is now the left-over tween followed by Next's. Count, pause and resume must find the
  // second one; if pause hit the left-over instead, Next would finish during the 40 steps and
  // write to the log.
  EXPECT_EQ(count(next, TweenKind::MoveTo), 1);
  t.pause(next, TweenKind::MoveTo);
  steps(40);
  EXPECT_TRUE(log.empty()) << "Next's own tween was paused";
  t.resume(next, TweenKind::MoveTo);
  // Next was paused before it had run a single step, so it needs its full 30 steps.
  steps(30);
  EXPECT_EQ(log, std::vector<std::string>{"Next"});
  EXPECT_EQ(next.position().x, 4);
  EXPECT_EQ(count(next, TweenKind::MoveTo), 0);
}

TEST_F(TweenBookkeeping, DestroyingAnObjectDropsItsPausedAndDelayedTweensAndLeavesTheOthers) {
  GameObject& gone = logged("Gone");
  GameObject& stays = logged("Stays");
  auto& t = engine.tweens();
  t.start(gone, move(gone));
  TweenRequest late = withCallback(linear(TweenKind::ScaleTo, {2, 2, 1}, 0.5f, AxisXY), gone);
  late.delay = 1;
  t.start(gone, late);
  // Gone now has a running, a delayed and a paused tween. Destroying it has to remove all three at
  // once, which leaves a size of 1 for Stays.
  t.start(gone, linear(TweenKind::RotateTo, {0, 0, 90}, 0.5f, AxisZ));
  t.pause(gone, TweenKind::RotateTo);
  t.start(stays, move(stays));
  steps(10);
  engine.destroy(gone);
  EXPECT_EQ(t.size(), 1u);
  EXPECT_EQ(count(stays, TweenKind::MoveTo), 1);
  // The delayed tween would have ended at step 90 (1 + 0.5 seconds). Running to step 110 shows
  // that it is gone and not just waiting.
  steps(100);
  EXPECT_EQ(log, std::vector<std::string>{"Stays"});
  EXPECT_EQ(stays.position().x, 4);
}


// --- eases ---------------------------------------------------------------------------------------

TEST(EngineEases, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousThere) {
  // Count serves as the end mark of the enum, so an ease added before it is tested without a
  // change here.
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    const auto e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(easeName(e)));
    EXPECT_EQ(applyEase(e, 0), 0);
    EXPECT_EQ(applyEase(e, 1), 1);
    // The curve itself, just inside the ends, not only the clamp at them.
    EXPECT_NEAR(applyEase(e, 1e-3f), 0, 0.05);
    // The tolerance has to leave room for steep curves: easeOutCirc is already at about 0.0447 for
    // t = 0.001. A wrongly scaled or shifted curve would still miss it.
    EXPECT_NEAR(applyEase(e, 1 - 1e-3f), 1, 0.05);
  }
}

TEST(EngineEases, NamesRoundTripAndUnknownNamesAreRefused) {
  std::set<std::string> seen;
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    const auto e = static_cast<Ease>(i);
    const std::string name(easeName(e));
    EXPECT_TRUE(seen.insert(name).second) << name;
    // Going from ease to name and back also catches two eases whose names were swapped or mistyped
    // in only one direction. The lookup is case sensitive, as the refused "EaseOutExpo" below
    // shows.
    EXPECT_EQ(easeFromName(name), e) << name;
  }
  EXPECT_EQ(seen.size(), 31u) << "linear and ten Penner families in, out and in-out";
  EXPECT_EQ(easeFromName("easeOutExpo"), Ease::EaseOutExpo);
  EXPECT_EQ(easeFromName("linear"), Ease::Linear);
  EXPECT_FALSE(easeFromName("EaseOutExpo"));
  EXPECT_FALSE(easeFromName(""));
  EXPECT_FALSE(easeFromName("easeOutWobble"));
}

struct EaseValue {
  const char* name;
  float t;
  float expected;  // from the Penner formulas
};
void PrintTo(const EaseValue& c, std::ostream* os) { *os << c.name; }

class EaseValues : public ::testing::TestWithParam<EaseValue> {};

TEST_P(EaseValues, MatchThePennerFormulas) {
  const auto e = easeFromName(GetParam().name);
  // The lookup can come back empty, so it is checked before it is dereferenced.
  ASSERT_TRUE(e);
  EXPECT_NEAR(applyEase(*e, GetParam().t), GetParam().expected, 1e-4);
}

// Values come straight from the curves: easeInExpo at 0.5 is 2^-5 = 0.03125, and easeInOutQuad at
// 0.25 is 2 x 0.0625 = 0.125. The back curves leave the range 0 to 1, to -0.0877 and 1.0877, so
// the result of applyEase must not be clamped. An in-curve mirrors its out-curve: for bounce, 1 -
// 0.765625 = 0.234375.
INSTANTIATE_TEST_SUITE_P(
    Penner, EaseValues,
    ::testing::Values(EaseValue{"linear", 0.25f, 0.25f}, EaseValue{"easeInQuad", 0.5f, 0.25f},
                      EaseValue{"easeOutQuad", 0.5f, 0.75f}, EaseValue{"easeInOutQuad", 0.25f, 0.125f},
                      EaseValue{"easeInOutQuad", 0.75f, 0.875f}, EaseValue{"easeInCubic", 0.5f, 0.125f},
                      EaseValue{"easeOutCubic", 0.5f, 0.875f}, EaseValue{"easeInOutCubic", 0.25f, 0.0625f},
                      EaseValue{"easeInQuart", 0.5f, 0.0625f}, EaseValue{"easeOutQuint", 0.5f, 0.96875f},
                      EaseValue{"easeInSine", 0.5f, 0.29289f}, EaseValue{"easeOutSine", 0.5f, 0.70711f},
                      EaseValue{"easeInOutSine", 0.25f, 0.14645f}, EaseValue{"easeInExpo", 0.5f, 0.03125f},
                      EaseValue{"easeOutExpo", 0.5f, 0.96875f}, EaseValue{"easeInOutExpo", 0.25f, 0.015625f},
                      EaseValue{"easeInCirc", 0.5f, 0.13397f}, EaseValue{"easeOutCirc", 0.5f, 0.86603f},
                      EaseValue{"easeInBack", 0.5f, -0.0876975f}, EaseValue{"easeOutBack", 0.5f, 1.0876975f},
                      EaseValue{"easeOutBounce", 0.5f, 0.765625f}, EaseValue{"easeInBounce", 0.5f, 0.234375f},
                      EaseValue{"easeOutElastic", 0.25f, 0.91161f}, EaseValue{"easeInOutBounce", 0.5f, 0.5f}),
    [](const auto& info) {
      // An ease can appear with more than one t, and GoogleTest needs unique test names, so t in
      // percent is added: easeInOutQuad_25 and easeInOutQuad_75.
      std::string n = std::string(info.param.name) + "_" + std::to_string(static_cast<int>(info.param.t * 100));
      return n;
    });

// --- single-precision per-frame steps ---------------------------------------------------------

// Raises the picture's opacity and the bar's y scale by 0.01 each step, as rub steps and fades
// do, and notes the step at which "value + 0.01 reaches 1" first holds.
class TwRubber : public Component {
 public:
  int steps = 0;
  // Step at which each condition first held. 0 means not yet, which is unambiguous because steps
  // is already 1 at the first check. That zero also keeps later steps from overwriting the result.
  int alphaDoneAt = 0, fillDoneAt = 0, alphaAtLeastOneAt = 0;
  void update() override {
    ++steps;
    // The object needs a SpriteRenderer, since the pointer is used without a check.
    auto* sprite = getComponent<SpriteRenderer>();
    sprite->color.a += 0.01f;
    Vec3 s = gameObject().localScale();
    s.y += 0.01f;
    gameObject().setLocalScale(s);
    // Tested after the raise, in the same step. At step 99 the sum is still just under 1 and
    // floors to 0; at step 100 it is about 1.01 and floors to 1. Computing this in double would
    // move the result by a step.
    if (!alphaDoneAt && std::floor(sprite->color.a + 0.01f) == 1) alphaDoneAt = steps;
    if (!fillDoneAt && std::floor(gameObject().localScale().y + 0.01f) == 1) fillDoneAt = steps;
    if (!alphaAtLeastOneAt && sprite->color.a >= 1) alphaAtLeastOneAt = steps;
  }
  static void bind(Binder<TwRubber>&) {}
};
SW_REGISTER_COMPONENT(TwRubber);

// Observed: in single precision, 0 + 100 x 0.01f is 0.99999934, so "value + 0.01 reaches 1"
// first holds at the 100th step (in double precision it would already hold at the 99th),
// while the value itself only reaches 1 at the 101st.
TEST(PerFrameSteps, OpacityRaisedByOneHundredthFromZeroIsDoneAtTheHundredthStep) {
  Engine engine;
  GameObject& o = engine.createObject("CottonEffect");
  // The y scale has to start at 0 like the opacity below, so both go through the same sequence of
  // float sums and are done at the same step.
  o.setLocalScale({1, 0, 1});
  engine.addComponent<SpriteRenderer>(o).color.a = 0;
  auto& rub = engine.addComponent<TwRubber>(o);
  // One step beyond the 100 at which both are done, because the opacity itself passes 1 only at
  // the 101st.
  for (int i = 0; i < 101; ++i) engine.step();
  EXPECT_EQ(rub.alphaDoneAt, 100);
  EXPECT_EQ(rub.fillDoneAt, 100);
  EXPECT_EQ(rub.alphaAtLeastOneAt, 101);
}

}  // namespace
}  // namespace sw
