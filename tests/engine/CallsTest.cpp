// Named calls, delayed calls and timed routines: who they reach, when they run, and what ends
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "platform/core/Engine.h"

namespace sw {
namespace {

// Calls by component label, kept outside the components so that destroyed ones still report.
std::vector<std::string>& calls() {
  // Built on the first call and kept for the whole test program, so lines from one test would
  // still be there in the next if the fixture did not clear them.
  static std::vector<std::string> c;
  return c;
}

// Logs each call it receives as label:method@frame, so one comparison of the log checks the
// receiver, the order and the step together.
class CtPhone : public Component {
 public:
  std::string label = "phone";
  ObjectRef lastArg;
  int rings = 0;

  void Ring() {
    ++rings;
    calls().push_back(label + ":Ring@" + std::to_string(engine().frame()));
  }
  void Buzz() { calls().push_back(label + ":Buzz@" + std::to_string(engine().frame())); }
  // Cancels a pending Ring on this same component from inside a delayed call, which lets a test
  // remove a call that is already due.
  void Hush() {
    calls().push_back(label + ":Hush@" + std::to_string(engine().frame()));
    cancelInvoke("Ring");
  }
  void Pass(ObjectRef pressed) {
    lastArg = pressed;
    calls().push_back(label + ":Pass");
  }
  // These strings are the names that sendMessage and invoke are given. The C++ method name plays
  // no part in the lookup.
  static void bind(Binder<CtPhone>& b) {
    b.method("Ring", &CtPhone::Ring);
    b.method("Buzz", &CtPhone::Buzz);
    b.method("Hush", &CtPhone::Hush);
    b.method("Pass", &CtPhone::Pass);
  }
};
SW_REGISTER_COMPONENT(CtPhone);

// Binds Buzz but not Ring, so a Ring sent to its object has to pass it over. Its log line carries
// neither label nor frame.
class CtMute : public Component {
 public:
  void Buzz() { calls().push_back("mute:Buzz"); }
  static void bind(Binder<CtMute>& b) { b.method("Buzz", &CtMute::Buzz); }
};
SW_REGISTER_COMPONENT(CtMute);

class CtWalker : public Component {
 public:
  std::string label = "walker";
  // Read when Wait reaches its co_await, which happens inside startCoroutine, so a test must set
  // it before starting the routine.
  double seconds = 1;
  int ticks = 0;
  // One-shot request: update clears it before starting the routine, so setting it once gives one
  // start.
  bool startInUpdate = false;
  bool gate = false;

  Routine Wait() {
    note("begin");
    co_await WaitSeconds{seconds};
    note("after");
  }
  // Never returns by itself, so it stays in the running count until it is stopped or its component
  // is destroyed. It ticks before its first wait: started at frame 0 and stepped twice, it has
  // ticked 3 times.
  Routine Ticker() {
    while (true) {
      ++ticks;
      note("tick");
      co_await NextFrame{};
    }
  }
  // The stop arrives while the routine is the one executing. It cannot be cut off in mid-run, so
  // "c" is still logged; the wait after it is never resumed and "d" must not appear.
  Routine StopsItself() {
    note("a");
    co_await NextFrame{};
    note("b");
    stopCoroutine("StopsItself");
    note("c");
    co_await NextFrame{};
    note("d");
  }
  Routine NextFrameProbe() {
    note("first");
    co_await NextFrame{};
    note("second");
  }
  Routine Gate() {
    // The lambda captures this and reads the live field at each check, so a change made by the
    // test between steps is seen.
    co_await WaitUntil{[this] { return gate; }};
    note("open");
  }
  Routine Twice() {
    note("one");
    co_await WaitSeconds{0.5};
    note("two");
  }
  // Starts many routines (the engine's list grows while this one runs), then touches a
  // missing object.
  Routine Spawner() {
    // Waiting first moves the loop below into an engine step, so the 64 starts happen while the
    // engine is resuming this routine and not inside the test's own startCoroutine call.
    co_await NextFrame{};
    for (int i = 0; i < 64; ++i) startCoroutine("Ticker");
    // A default ObjectRef refers to nothing, and going through it makes the routine fail after its
    // 64 starts have already taken effect.
    ObjectRef none;
    (void)none->name();
  }
  void update() override {
    if (!startInUpdate) return;
    startInUpdate = false;
    note("update");
    startCoroutine("NextFrameProbe");
  }

  static void bind(Binder<CtWalker>& b) {
    b.routine("Wait", &CtWalker::Wait);
    b.routine("Ticker", &CtWalker::Ticker);
    b.routine("StopsItself", &CtWalker::StopsItself);
    b.routine("NextFrameProbe", &CtWalker::NextFrameProbe);
    b.routine("Gate", &CtWalker::Gate);
    b.routine("Twice", &CtWalker::Twice);
    b.routine("Spawner", &CtWalker::Spawner);
  }

 private:
  void note(const char* what) { calls().push_back(label + ":" + what + "@" + std::to_string(engine().frame())); }
};
SW_REGISTER_COMPONENT(CtWalker);

class EngineCalls : public testing::EngineWorld {
 protected:
  void SetUp() override { calls().clear(); }
  // Looks for a plain substring in each raw trace line; true as soon as one line contains it.
  bool traced(const std::string& part) const {
    for (const auto& l : trace.raw())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

using Lines = std::vector<std::string>;

// --- named calls -------------------------------------------------------------------------

TEST_F(EngineCalls, NamedCallReachesEveryComponentThatHasTheMethodDisabledOnesToo) {
  // Calls arrive in the order the components were added: a, mute, b. Ring skips CtMute, which has
  // no such method, and still returns true because others took it. Being disabled does not exclude
  // b.
  GameObject& desk = engine.createObject("Desk");
  auto& a = engine.addComponent<CtPhone>(desk);
  a.label = "a";
  engine.addComponent<CtMute>(desk);
  auto& b = engine.addComponent<CtPhone>(desk);
  b.label = "b";
  b.setEnabled(false);
  EXPECT_TRUE(engine.sendMessage(desk, "Ring"));
  EXPECT_EQ(calls(), (Lines{"a:Ring@0", "b:Ring@0"}));
  calls().clear();
  EXPECT_TRUE(engine.sendMessage(desk, "Buzz"));
  EXPECT_EQ(calls(), (Lines{"a:Buzz@0", "mute:Buzz", "b:Buzz@0"}));
}

TEST_F(EngineCalls, NamedCallThatReachesNobodyIsLogged) {
  GameObject& desk = engine.createObject("Desk");
  engine.addComponent<CtMute>(desk);
  // False tells the caller that no component had the method. The trace must carry both the method
  // name and the object name, so that a mistyped call can be found.
  EXPECT_FALSE(engine.sendMessage(desk, "Ring"));
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(traced("\"kind\":\"log\"") && traced("Ring") && traced("Desk"));
}

TEST_F(EngineCalls, NamedCallPassesThePressedObject) {
  GameObject& desk = engine.createObject("Desk");
  GameObject& button = engine.createObject("7");
  auto& phone = engine.addComponent<CtPhone>(desk);
  engine.sendMessage(desk, "Pass", button.ref());
  EXPECT_EQ(phone.lastArg, button.ref());
  // Ends the test here if the reference is empty, because the next line goes through it.
  ASSERT_TRUE(phone.lastArg);
  EXPECT_EQ(phone.lastArg->name(), "7");
}

// --- delayed calls -----------------------------------------------------------------------------

struct DelayCase {
  const char* name;
  float seconds;  // as game code passes them: single precision
  int frame;      // the step at which game time first reaches the delay
};
// GoogleTest finds this overload by argument type and uses it in failure messages, which then show
// the case name in place of raw bytes.
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to a fixture that already has a test base class;
// TestWithParam would bring in a second one.
class DelayedCallTiming : public EngineCalls, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedCallTiming, RunsAtTheStepThatReachesTheDelay) {
  const DelayCase& c = GetParam();
  GameObject& desk = engine.createObject("Desk");
  auto& phone = engine.addComponent<CtPhone>(desk);
  phone.invoke("Ring", c.seconds);
  // The five steps past the due one would show a call that came late or ran twice.
  steps(c.frame + 5);
  EXPECT_EQ(calls(), Lines{"phone:Ring@" + std::to_string(c.frame)});
}

// A zero delay still waits for step 1 and does not run inside invoke. The float values check
// rounding: 0.1f is about 0.1000000015, a hair more than six steps of 1/60, yet the call must come
// at step 6 and not slip to 7.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedCallTiming,
                         ::testing::Values(DelayCase{"Zero", 0.0f, 1}, DelayCase{"Tenth", 0.1f, 6},
                                           DelayCase{"FifthS", 0.2f, 12}, DelayCase{"ThreeTenths", 0.3f, 18},
                                           DelayCase{"Half", 0.5f, 30}, DelayCase{"One", 1.0f, 60},
                                           DelayCase{"OnePointSeven", 1.7f, 102}, DelayCase{"ThreePointOne", 3.1f, 186}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineCalls, DelayIsCountedFromTheCallNotFromTheStart) {
  GameObject& desk = engine.createObject("Desk");
  auto& phone = engine.addComponent<CtPhone>(desk);
  steps(10);
  // Called at frame 10, so 30 steps of delay end at frame 40. Counting from the start of the game
  // would give 30.
  phone.invoke("Ring", 0.5f);
  steps(40);
  EXPECT_EQ(calls(), Lines{"phone:Ring@40"});
}

TEST_F(EngineCalls, DelayedCallRunsWhileItsObjectIsInactiveOrItsComponentDisabled) {
  GameObject& desk = engine.createObject("Desk");
  auto& phone = engine.addComponent<CtPhone>(desk);
  GameObject& shelf = engine.createObject("Shelf");
  auto& other = engine.addComponent<CtPhone>(shelf);
  other.label = "other";
  phone.invoke("Ring", 0.5f);
  other.invoke("Ring", 0.5f);
  // One object is made inactive and the other only has its component disabled. Neither holds back
  // a delayed call, and both fall due at step 30 of the 31 run.
  desk.setActive(false);
  other.setEnabled(false);
  steps(31);
  EXPECT_EQ(phone.rings, 1);
  EXPECT_EQ(other.rings, 1);
}

TEST_F(EngineCalls, DelayedCallIsDroppedWithItsComponentEvenWhenTheSlotIsReused) {
  GameObject& desk = engine.createObject("Desk");
  auto& phone = engine.addComponent<CtPhone>(desk);
  phone.invoke("Ring", 0.5f);
  // Taken before the destroy, to compare the slot index later. The pending call must belong to
  // this exact component: if it were matched by index alone, it would ring "next" at step 30.
  const SlotId old = phone.id();
  engine.destroy(phone);
  engine.step();  // frees the slot
  auto& next = engine.addComponent<CtPhone>(desk);
  ASSERT_EQ(next.id().index, old.index) << "the test needs the slot to be reused";
  next.label = "next";
  steps(60);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(engine.pendingInvokeCount(), 0);
}

TEST_F(EngineCalls, DelayedCallsCanBeCancelledByNameOrAll) {
  GameObject& desk = engine.createObject("Desk");
  auto& phone = engine.addComponent<CtPhone>(desk);
  GameObject& shelf = engine.createObject("Shelf");
  auto& other = engine.addComponent<CtPhone>(shelf);
  other.label = "other";
  phone.invoke("Ring", 0.5f);
  phone.invoke("Buzz", 0.5f);
  other.invoke("Ring", 0.5f);
  EXPECT_TRUE(phone.isInvoking("Ring"));
  // Removes the pending Ring of this component only: its Buzz and the other phone's Ring stay
  // queued and run at step 30.
  phone.cancelInvoke("Ring");
  EXPECT_FALSE(phone.isInvoking("Ring"));
  EXPECT_TRUE(phone.isInvoking("Buzz"));
  EXPECT_TRUE(other.isInvoking("Ring")) << "cancelling is per component";
  steps(30);
  EXPECT_EQ(calls(), (Lines{"phone:Buzz@30", "other:Ring@30"}));
  EXPECT_FALSE(phone.isInvoking("Buzz")) << "a call that ran is no longer pending";

  calls().clear();
  phone.invoke("Ring", 0.2f);
  phone.invoke("Buzz", 0.3f);
  // Without a name it drops whatever this component has pending, here calls with different names
  // and delays.
  phone.cancelInvoke();
  steps(30);
  EXPECT_TRUE(calls().empty());
}

TEST_F(EngineCalls, DelayedCallCancelledByOneDueInTheSameStepDoesNotRun) {
  GameObject& desk = engine.createObject("Desk");
  auto& phone = engine.addComponent<CtPhone>(desk);
  // Both calls are due at step 30 and Hush was queued first, so it runs first and cancels a Ring
  // that is already due. The engine therefore has to check for cancellation right before each
  // call, not once for the whole step.
  phone.invoke("Hush", 0.5f);
  phone.invoke("Ring", 0.5f);
  steps(40);
  EXPECT_EQ(calls(), Lines{"phone:Hush@30"});
}

TEST_F(EngineCalls, DueCallsRunInDueOrder) {
  GameObject& desk = engine.createObject("Desk");
  auto& phone = engine.addComponent<CtPhone>(desk);
  // Queued first but due second: Buzz falls due at 0.5 s, Ring at 0.25 s. Ten steps reach about
  // 0.17 s, so neither has run. At scale 100 the next step adds about 1.67 s and passes both, and
  // due time, not queue order, must decide.
  phone.invoke("Buzz", 0.5f);
  phone.invoke("Ring", 0.25f);
  steps(10);
  engine.setTimeScale(100);  // both fall due in one step
  engine.step();
  ASSERT_EQ(calls().size(), 2u);
  // The first 10 characters are label, colon and method; the frame is left out of the comparison.
  EXPECT_EQ(calls()[0].substr(0, 10), "phone:Ring");
  EXPECT_EQ(calls()[1].substr(0, 10), "phone:Buzz");
}

// --- routines ----------------------------------------------------------------------------------

TEST_F(EngineCalls, RoutineRunsToItsFirstWaitAtOnce) {
  GameObject& o = engine.createObject("Walker");
  auto& w = engine.addComponent<CtWalker>(o);
  // No step is run in this test: "begin" is logged at frame 0 inside startCoroutine, and the
  // routine then counts as running while it waits.
  w.startCoroutine("Wait");
  EXPECT_EQ(calls(), Lines{"walker:begin@0"});
  EXPECT_EQ(engine.runningRoutineCount(), 1);
}

// Waits are measured in game time, so the frame is seconds * 60 / timeScale: 1 s at half speed
// takes 120 steps, at double speed 30.
struct WaitCase {
  const char* name;
  double seconds;
  float timeScale;
  int frame;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWaitTiming : public EngineCalls, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTiming, ResumesAtTheStepThatReachesTheWait) {
  const WaitCase& c = GetParam();
  GameObject& o = engine.createObject("Walker");
  auto& w = engine.addComponent<CtWalker>(o);
  w.seconds = c.seconds;
  engine.setTimeScale(c.timeScale);
  w.startCoroutine("Wait");
  steps(c.frame + 5);
  EXPECT_EQ(calls(), (Lines{"walker:begin@0", "walker:after@" + std::to_string(c.frame)}));
  EXPECT_EQ(engine.runningRoutineCount(), 0) << "a routine that returned is gone";
}

// A wait of zero still suspends and resumes at step 1, the same step as a wait of one step length.
// The values widened from float lie slightly above 0.3 and 1.7 and must not cost an extra step.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTiming,
                         ::testing::Values(WaitCase{"Zero", 0, 1, 1}, WaitCase{"OneStep", 1.0 / 60, 1, 1},
                                           WaitCase{"Half", 0.5, 1, 30}, WaitCase{"One", 1, 1, 60},
                                           WaitCase{"Two", 2, 1, 120}, WaitCase{"OneAtHalfSpeed", 1, 0.5f, 120},
                                           WaitCase{"OneAtDoubleSpeed", 1, 2, 30},
                                           // a wait taken from a float field of a component
                                           WaitCase{"ThreeTenthsFromFloat", double(0.3f), 1, 18},
                                           WaitCase{"OnePointSevenFromFloat", double(1.7f), 1, 102}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineCalls, NextFrameFromAnUpdateResumesOnTheFollowingStep) {
  GameObject& o = engine.createObject("Walker");
  auto& w = engine.addComponent<CtWalker>(o);
  steps(3);
  // Set after frame 3, so update sees it in step 4. The routine's first part runs inside that
  // update; its NextFrame must not be satisfied later in step 4, only in step 5.
  w.startInUpdate = true;
  steps(3);
  EXPECT_EQ(calls(), (Lines{"walker:update@4", "walker:first@4", "walker:second@5"}));
}

TEST_F(EngineCalls, WaitUntilResumesOnTheStepItsConditionHolds) {
  GameObject& o = engine.createObject("Walker");
  auto& w = engine.addComponent<CtWalker>(o);
  w.startCoroutine("Gate");
  steps(10);
  EXPECT_TRUE(calls().empty());
  // Set between steps 10 and 11, so step 11 is the first check that finds it true. The further
  // step shows that the routine does not log again.
  w.gate = true;
  steps(2);
  EXPECT_EQ(calls(), Lines{"walker:open@11"});
}

TEST_F(EngineCalls, StopByNameEndsEveryRoutineOfThatNameOnThatComponentOnly) {
  GameObject& o = engine.createObject("Walker");
  auto& w = engine.addComponent<CtWalker>(o);
  auto& v = engine.addComponent<CtWalker>(engine.createObject("Other"));
  v.label = "other";
  w.startCoroutine("Ticker");
  w.startCoroutine("Ticker");
  w.startCoroutine("Twice");
  v.startCoroutine("Ticker");
  steps(2);
  // Two Tickers on w with 3 ticks each, at frames 0, 1 and 2, make 6. The counts are copied here,
  // before the stop, to compare with after 40 more steps.
  const int wTicks = w.ticks, vTicks = v.ticks;
  EXPECT_EQ(wTicks, 6);
  w.stopCoroutine("Ticker");
  steps(40);
  EXPECT_EQ(w.ticks, wTicks);
  EXPECT_EQ(v.ticks, vTicks + 40);
  EXPECT_NE(std::find(calls().begin(), calls().end(), "walker:two@30"), calls().end()) << "other names go on";
  // Both Tickers of w were stopped and Twice returned at step 30, so the other component's Ticker
  // is the one left.
  EXPECT_EQ(engine.runningRoutineCount(), 1);
}

TEST_F(EngineCalls, RoutineThatStopsItselfRunsToItsNextWaitAndNoFurther) {
  GameObject& o = engine.createObject("Walker");
  auto& w = engine.addComponent<CtWalker>(o);
  w.startCoroutine("StopsItself");
  steps(5);
  // Stopped during step 1, the routine still finishes the stretch up to its next wait, then is
  // dropped from the running count.
  EXPECT_EQ(calls(), (Lines{"walker:a@0", "walker:b@1", "walker:c@1"}));
  EXPECT_EQ(engine.runningRoutineCount(), 0);
}

TEST_F(EngineCalls, RoutineEndsWithItsComponent) {
  GameObject& o = engine.createObject("Walker");
  auto& w = engine.addComponent<CtWalker>(o);
  auto& stays = engine.addComponent<CtWalker>(engine.createObject("Stays"));
  stays.label = "stays";
  w.startCoroutine("Ticker");
  stays.startCoroutine("Ticker");
  steps(3);
  engine.destroy(o);
  // Clears the ticks made before the destroy, so a single walker line from step 4 on would fail
  // the comparison.
  calls().clear();
  steps(3);
  EXPECT_EQ(calls(), (Lines{"stays:tick@4", "stays:tick@5", "stays:tick@6"}));
  EXPECT_EQ(engine.runningRoutineCount(), 1);
}

TEST_F(EngineCalls, RoutineThatStartsRoutinesAndThenThrowsIsReportedByItsName) {
  GameObject& o = engine.createObject("Walker");
  auto& w = engine.addComponent<CtWalker>(o);
  w.startCoroutine("Spawner");
  engine.step();
  ASSERT_EQ(errors().size(), 1u);
  // The name is looked for after 64 starts have made the routine list grow, so what the engine
  // reports with must survive that growth.
  EXPECT_NE(errors()[0].find("CtWalker / Spawner"), std::string::npos) << errors()[0];
  // The failed Spawner is gone, while the Tickers it started before failing keep running.
  EXPECT_EQ(engine.runningRoutineCount(), 64);
}

TEST_F(EngineCalls, UnknownRoutineNameIsLoggedNotStarted) {
  GameObject& o = engine.createObject("Walker");
  auto& w = engine.addComponent<CtWalker>(o);
  // An unknown name is not an error for the caller: nothing starts, and the name goes to the
  // trace.
  w.startCoroutine("Sprint");
  EXPECT_EQ(engine.runningRoutineCount(), 0);
  EXPECT_TRUE(traced("Sprint"));
}

}  // namespace
}  // namespace sw
