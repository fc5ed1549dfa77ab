// The generic drag tool through the engine's clock and its pointer: set-up and entry slide,
// pick-up, follow, the hit with and without a standing-in part and delay, the latch, the
// re-arm, the in-hand looks, the hint pause and the return home.
#include "tools/DragAndColide.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/ToolWorld.h"
#include "effects/ScaleUpDown.h"
#include "platform/components/MeshRenderer.h"

namespace sw {
namespace {

// The controller side: records which named calls arrive, and in which frame.
class DcController : public Component {
 public:
  // Kept in order of arrival, each name with its frame number, so a test can tell a call made in
  // the frame of the hit from one that comes a set number of frames later.
  std::vector<std::pair<std::string, uint64_t>> calls;
  void Treat() { calls.emplace_back("Treat", engine().frame()); }
  void Second() { calls.emplace_back("Second", engine().frame()); }
  void Picked() { calls.emplace_back("Picked", engine().frame()); }
  // The tool reaches these methods through the strings in targetFunction and
  // targetFunctionOnClick, so each bound name must match the text the tests assign.
  static void bind(Binder<DcController>& b) {
    b.method("Treat", &DcController::Treat);
    b.method("Second", &DcController::Second);
    b.method("Picked", &DcController::Picked);
  }
};
SW_REGISTER_COMPONENT(DcController);

// Holds a recording controller and one zone whose left edge is at x 1.5. A test makes its tool
// with makeTool, moves it with press, dragTo and release, and reads the outcome from the tool's
// fields, the controller's calls, the trace and the played sounds. The controller and the trace
// outlive a tool, so tests that loop over cases clear them and destroy the old tool between
// rounds.
class DragAndColideTest : public testing::ToolWorld {
 protected:
  void SetUp() override {
    ToolWorld::SetUp();
    controllerObject = &object("Controller");
    controller = &add<DcController>(*controllerObject);
    zone = &box("Zone", {2, 0, 0});
  }

  GameObject& box(const char* name, Vec3 at, GameObject* parent = nullptr) { return boxed(name, at, parent); }
  // A tool resting at (-3, 0) that slides nowhere, aimed at the zone and the controller.
  DragAndColide& makeTool(const std::function<void(DragAndColide&)>& setup = {}) {
    toolObject = &box("Tool", {-3, 0, 0});
    tool = &add<DragAndColide>(*toolObject, [&](DragAndColide& d) {
      // Equal to the object's own x, which leaves the entry slide no distance to cover; a test
      // that wants a slide overrides it in setup.
      d.XPos_moveOnActive = -3;
      d.collisionObject = zone->ref();
      d.targetObject = controllerObject->ref();
      d.targetFunction = "Treat";
      d.Pressing.name = "pick";
      // Runs after the defaults, so a test can replace each of them, and before the step below, so
      // the tool starts with the final values.
      if (setup) setup(d);
    });
    engine.step();  // started
    return *tool;
  }

  size_t count(const std::string& kind, const std::string& text = {}) const { return trace.count(kind, text); }
  std::vector<std::string> callNames() const {
    std::vector<std::string> out;
    for (const auto& c : controller->calls) out.push_back(c.first);
    return out;
  }

  GameObject* controllerObject = nullptr;
  DcController* controller = nullptr;
  GameObject* zone = nullptr;
  GameObject* toolObject = nullptr;
  DragAndColide* tool = nullptr;
};

using testing::expectNear;

TEST_F(DragAndColideTest, StartPreparesASilentSourceRecordsTheRotationAndSlidesIn) {
  for (bool hadSource : {false, true}) {
    SCOPED_TRACE(hadSource ? "scene gave it a source set to play on start" : "no source");
    GameObject& o = box("Tool", {6, 1.5f, 0.25f});
    o.setLocalRotation(Quat::fromZDeg(30));
    // Added before the tool, so that the tool's start finds a source already there and has to
    // silence it instead of making its own.
    if (hadSource) add<AudioSource>(o, [](AudioSource& a) { a.playOnAwake = true; });
    auto& d = add<DragAndColide>(o, [](DragAndColide& t) {
      t.XPos_moveOnActive = 4;
      t.Pressing.name = "pick";
    });
    engine.step();
    auto* source = o.getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_EQ(source->clip.name, "pick");
    EXPECT_TRUE(audio.played().empty()) << "nothing sounds before the pick-up";
    EXPECT_EQ(d.startRotation, Quat::fromZDeg(30));
    // One frame has already passed in the step above, so this brings the slide to exactly 0.5 s:
    // from 6 towards 4 in one second gives x 5.
    seconds(0.5 - 1.0 / 60);
    expectNear(o.position(), {5, 1.5f, 0.25f}, "half way: linear, height and depth kept");
    seconds(0.5);
    expectNear(o.position(), {4, 1.5f, 0.25f}, "slid in");
    engine.destroy(o);
  }
}

TEST_F(DragAndColideTest, PickUpFollowsAtTheGrabPointAndAMissDriftsHomeWithTheStartRotation) {
  toolObject = nullptr;
  makeTool([](DragAndColide& d) {
    d.rotateFlag = true;
    d.rotationDegree_OnClick = 90;
    d.time = 0.25f;
  });
  // The tool has already started at rotation 0, so the live rotation and the recorded one are both
  // set by hand and must agree.
  toolObject->setLocalRotation(Quat::fromZDeg(30));
  tool->startRotation = Quat::fromZDeg(30);  // as if the scene had turned it before its start
  toolObject->setLocalPosition({-3, 0, 0.5f});
  press({-2.75f, 0.25f, 0});  // a quarter unit right of and above the tool's centre
  EXPECT_EQ(audio.played().size(), 1u);
  EXPECT_EQ(audio.played()[0].clip, "pick");
  expectNear(tool->startPosition, {-3, 0, 0.5f}, "home is where it was picked up");
  // Offset is the tool's position minus the finger's point: -3 + 2.75 = -0.25 and 0 - 0.25 =
  // -0.25. In depth the point lies at z -10, which gives 0.5 + 10 = 10.5.
  expectNear(tool->offset, {-0.25f, -0.25f, 10.5f}, "grab offset from the depth-0 pointer point");
  expectNear(toolObject->localScale(), {1.2f, 1.2f, 0}, "in-hand enlargement, flat");
  dragTo({-1, 2, 0});
  // Finger plus offset: -1 - 0.25 = -1.25 and 2 - 0.25 = 1.75.
  expectNear(toolObject->position(), {-1.25f, 1.75f, 0.5f}, "follows at the grab point, depth kept");
  // Repeating the same point lets frames pass without moving the tool. The turn lasts 0.25 s, 15
  // frames, so 20 are enough to end it.
  for (int i = 0; i < 20; ++i) dragTo({-1, 2, 0});
  EXPECT_NEAR(toolObject->rotation().zDeg(), 90, 0.01f) << "the pick-up turn";
  release();
  ASSERT_EQ(audio.played().size(), 2u);
  EXPECT_EQ(audio.played()[1].clip, DragTool::kMissSound) << "a drop that does nothing says so, softly";
  EXPECT_GT(toolObject->position().y, 0.5f) << "on its way, not jumped";
  seconds(DragTool::kDriftSeconds);
  expectNear(toolObject->position(), {-3, 0, 0.5f}, "drifted home");
  expectNear(toolObject->localScale(), {1, 1, 0}, "flat unit scale");
  EXPECT_NEAR(toolObject->rotation().zDeg(), 30, 0.01f) << "start rotation";
  EXPECT_TRUE(callNames().empty());
  EXPECT_EQ(count("log", "colliding"), 0u);
}

TEST_F(DragAndColideTest, TakenAgainWhileItDriftsHomeKeepsItsHome) {
  makeTool();
  press({-3, 0, 0});
  dragTo({-3, 4, 0});
  release();
  steps(3);
  const Vec3 midway = toolObject->position();
  // Guards the test itself: if the tool were already home, the second pick-up would show nothing
  // about a drift in progress.
  ASSERT_GT(midway.y, 0.1f);
  press(midway);
  // Taking the current position as home here would leave the tool hanging in mid-air after the
  // release, a little further off with each catch.
  expectNear(tool->startPosition, {-3, 0, 0}, "home is still where it drifts to");
  release();
  seconds(DragTool::kDriftSeconds);
  expectNear(toolObject->position(), {-3, 0, 0}, "home");
}

TEST_F(DragAndColideTest, AHitSoundsItsStep) {
  makeTool([](DragAndColide& d) { d.Done = AudioClip{"done"}; });
  press(toolObject->position());
  dragTo(zone->position());
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, "done");
}

// Handed out tools are often grabbed while they still slide in; from the pick-up on the
// finger alone moves them, and the slide does not come back after the release.
TEST_F(DragAndColideTest, PickedUpDuringItsEntrySlideFollowsTheFingerOnly) {
  makeTool([](DragAndColide& d) { d.XPos_moveOnActive = 3; });
  // The slide covers 6 units in a second, so the tool is now near x -1.5; the two checks below
  // make sure it is still between its ends.
  seconds(0.25);
  const Vec3 grabbed = toolObject->position();
  ASSERT_GT(grabbed.x, -3);
  ASSERT_LT(grabbed.x, 3);
  press(grabbed);
  dragTo({-2, -2, 0});
  expectNear(toolObject->position(), {-2, -2, 0}, "with the finger");
  dragTo({-2, -3, 0});
  expectNear(toolObject->position(), {-2, -3, 0}, "still with the finger");
  release();
  // Long enough for the old slide to have reached x 3 if the pick-up had merely paused it.
  seconds(1);
  expectNear(toolObject->position(), grabbed, "home is where it was grabbed");
}

// Released before its pick-up turn ends, the tool still comes back at its start rotation.
TEST_F(DragAndColideTest, ReleaseDuringThePickUpTurnKeepsTheStartRotation) {
  makeTool([](DragAndColide& d) {
    d.rotateFlag = true;
    d.rotationDegree_OnClick = 90;
    d.time = 1;
  });
  press({-3, 0, 0});
  dragTo({-2, 0, 0});
  dragTo({-2, 1, 0});
  EXPECT_GT(toolObject->rotation().zDeg(), 1);
  release();
  // As long as the whole turn: a turn left running after the release would end at 90 degrees
  // instead of 0.
  seconds(1);
  EXPECT_NEAR(toolObject->rotation().zDeg(), 0, 0.01f);
}

TEST_F(DragAndColideTest, AHitLatchesLogsAndCallsAtOnce) {
  makeTool([](DragAndColide& d) { d.changeToolFlag = false; });
  press({-3, 0, 0});
  // Enlarged to 1.2, the tool's right edge is at 0.6, well short of the zone.
  dragTo({0, 0, 0});
  EXPECT_TRUE(controller->calls.empty()) << "not there yet";
  dragTo({1, 0, 0});  // held at 1.2 the tool reaches x 1.6; the zone starts at 1.5
  const uint64_t hitFrame = engine.frame();
  // Despite its name this flag is the latch: it is false while the tool merely follows the finger
  // and turns true at the hit.
  EXPECT_TRUE(tool->isDragging);
  EXPECT_EQ(logs(), std::vector<std::string>{"colliding"});
  ASSERT_EQ(controller->calls.size(), 1u);
  EXPECT_EQ(controller->calls[0].second, hitFrame);
  expectNear(toolObject->localScale(), {1, 1, 0}, "flat unit scale on the hit");
  // Latched: no follow, no second hit, and the release leaves it where the hit happened.
  dragTo({-2, 3, 0});
  // Straight over the zone again, where a tool that was not latched would hit a second time.
  dragTo({2, 0, 0});
  expectNear(toolObject->position(), {1, 0, 0}, "stays at the hit");
  release();
  expectNear(toolObject->position(), {1, 0, 0}, "release does nothing");
  expectNear(toolObject->localScale(), {1, 1, 0}, "scale stays");
  EXPECT_EQ(controller->calls.size(), 1u);
  EXPECT_EQ(count("log", "colliding"), 1u);
}

TEST_F(DragAndColideTest, BoxesThatOnlyTouchHit) {
  // With the picture swap the held tool keeps scale 1, so its box is exactly 1 unit wide.
  GameObject* hand = nullptr;
  makeTool([](DragAndColide& d) { d.changeToolFlag = true; });
  // The swap turns this renderer off and shows the child instead, so both have to exist before the
  // pick-up.
  add<MeshRenderer>(*toolObject);
  hand = &engine.createObject("InHand", toolObject, false);
  press({-3, 0, 0});
  // Leaves the right edge 1/128 short of 1.5. That fraction is exact in binary floating point, so
  // rounding cannot close the gap.
  dragTo({1 - 1.0f / 128, 0, 0});
  EXPECT_FALSE(tool->isDragging) << "a pixel short";
  dragTo({1, 0, 0});  // right edge 1.5 meets the zone's left edge 1.5
  EXPECT_TRUE(tool->isDragging);
  EXPECT_EQ(callNames(), std::vector<std::string>{"Treat"});
  EXPECT_TRUE(hand->activeSelf());
}

TEST_F(DragAndColideTest, AnUnarmedZoneNeverHitsUntilItIsArmed) {
  struct Case {
    const char* name;
    // Each arm undoes its own disarm, which hands the shared zone back whole to the next row; the
    // last row has to add a new collider because its disarm destroyed the old one.
    std::function<void(GameObject&)> disarm, arm;
  };
  const Case cases[] = {
      {"zone inactive", [](GameObject& z) { z.setActive(false); }, [](GameObject& z) { z.setActive(true); }},
      {"collider disabled", [](GameObject& z) { z.getComponent<BoxCollider>()->setEnabled(false); },
       [](GameObject& z) { z.getComponent<BoxCollider>()->setEnabled(true); }},
      {"no collider", [this](GameObject& z) { engine.destroy(*z.getComponent<BoxCollider>()); },
       [this](GameObject& z) { add<BoxCollider>(z); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controller->calls.clear();
    trace.clear();
    makeTool();
    c.disarm(*zone);
    press({-3, 0, 0});
    // Several frames over the zone, to show that staying there does not hit either and that the
    // tool is not latched by the attempt.
    for (int i = 0; i < 10; ++i) dragTo({2, 0, 0});
    EXPECT_FALSE(tool->isDragging);
    expectNear(toolObject->position(), {2, 0, 0}, "follows over the zone");
    c.arm(*zone);  // the controller hands the step out
    dragTo({2, 0.25f, 0});
    EXPECT_TRUE(tool->isDragging) << "the next drag event over it hits";
    EXPECT_EQ(callNames(), std::vector<std::string>{"Treat"});
    release();
    engine.destroy(*toolObject);
  }
}

// The zone's own flag is what counts: a zone under an inactive parent is still armed.
TEST_F(DragAndColideTest, ArmedMeansActiveItselfNotInTheHierarchy) {
  GameObject& holder = engine.createObject("Holder");
  GameObject& inner = box("Inner", {2, 0, 0}, &holder);
  // Switches off the parent alone: the inner zone keeps its own active flag although it is no
  // longer active in the hierarchy.
  holder.setActive(false);
  makeTool([&](DragAndColide& d) { d.collisionObject = inner.ref(); });
  press({-3, 0, 0});
  dragTo({2, 0, 0});
  EXPECT_TRUE(tool->isDragging);
  // And an unset zone just follows.
  engine.destroy(*toolObject);
  makeTool([](DragAndColide& d) { d.collisionObject = {}; });
  // The finger is still down from the first half, whose tool has been destroyed, so it has to lift
  // before it can pick up the new one.
  release();
  press({-3, 0, 0});
  dragTo({2, 0, 0});
  EXPECT_FALSE(tool->isDragging);
  expectNear(toolObject->position(), {2, 0, 0}, "followed");
}

TEST_F(DragAndColideTest, DelayAppliesOnlyWithAStandingInPart) {
  struct Case {
    const char* name;
    bool withTip;
    float delay;
    // Frames from the hit to the controller's call: 2 s at 60 frames a second make 120, and 0
    // means the same frame.
    int callAfterFrames;
  };
  const Case cases[] = {
      {"tip, delay 2", true, 2, 120},
      {"tip, delay 0", true, 0, 0},
      {"no tip, delay 2 ignored", false, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controller->calls.clear();
    trace.clear();
    makeTool([&](DragAndColide& d) { d.delayTime = c.delay; });
    if (c.withTip) {
      // The tip sits 1 unit right of the tool's centre, so it reaches the zone first.
      GameObject& tip = box("Tip", {1, 0, 0}, toolObject);
      tip.getComponent<BoxCollider>()->size = {0.25f, 0.25f, 1};
      tool->collidingObject = tip.ref();
    }
    press({-3, 0, 0});
    // Held at 1.2, the tip's centre lies 1.2 right of the tool: with the tool at 0.5 the tip spans
    // 1.55 to 1.85, inside the zone, while the tool's own edge is only at 1.1. Without a tip the
    // tool itself must go to x 1, where its edge reaches 1.6.
    dragTo(c.withTip ? Vec3{0.5f, 0, 0} : Vec3{1, 0, 0});
    const uint64_t hitFrame = engine.frame();
    ASSERT_TRUE(tool->isDragging);
    EXPECT_EQ(count("log", "colliding"), 1u) << "the log line comes at the hit";
    if (c.callAfterFrames > 0) {
      EXPECT_TRUE(controller->calls.empty());
      expectNear(toolObject->localScale(), {1.2f, 1.2f, 0}, "still the held look until the call");
      seconds(2);
    }
    ASSERT_EQ(controller->calls.size(), 1u);
    EXPECT_EQ(controller->calls[0].second, hitFrame + static_cast<uint64_t>(c.callAfterFrames));
    expectNear(toolObject->localScale(), {1, 1, 0}, "flat unit scale with the call");
    release();
    engine.destroy(*toolObject);
  }
}

TEST_F(DragAndColideTest, DelayedCallReadsTheMethodNameWhenItRuns) {
  makeTool([](DragAndColide& d) { d.delayTime = 1; });
  GameObject& tip = box("Tip", {1, 0, 0}, toolObject);
  tip.getComponent<BoxCollider>()->size = {0.25f, 0.25f, 1};
  tool->collidingObject = tip.ref();
  press({-3, 0, 0});
  dragTo({0.5f, 0, 0});
  ASSERT_TRUE(tool->isDragging);
  tool->targetFunction = "Second";  // re-armed before the call comes
  seconds(1.1);
  // Comparing the whole list also proves that the name set at the time of the hit was not called
  // as well.
  EXPECT_EQ(callNames(), std::vector<std::string>{"Second"});
}

TEST_F(DragAndColideTest, PickUpCallIsMadeOnlyWhenNamed) {
  for (const char* name : {"", "Picked"}) {
    SCOPED_TRACE(name);
    controller->calls.clear();
    trace.clear();
    makeTool([&](DragAndColide& d) { d.targetFunctionOnClick = name; });
    press({-3, 0, 0});
    if (*name) EXPECT_EQ(callNames(), std::vector<std::string>{"Picked"});
    else EXPECT_TRUE(controller->calls.empty());
    EXPECT_TRUE(logs().empty()) << "no named call at all, so none that reached nobody";
    release();
    engine.destroy(*toolObject);
  }
}

TEST_F(DragAndColideTest, PickUpOnALatchedToolOnlySoundsAndRecordsHome) {
  makeTool([](DragAndColide& d) {
    d.isDragging = true;  // the scene hands it out latched
    d.targetFunctionOnClick = "Picked";
  });
  add<ScaleUpDown>(*toolObject, [](ScaleUpDown& s) {
    s.xScale = 1.5f;
    s.yScale = 1.5f;
    s.time = 1;
  });
  seconds(1.25);  // past the entry slide, which a latched pick-up leaves alone
  // Moved off its first resting place, so that the home recorded by the press can be told from the
  // position it had at the start.
  toolObject->setLocalPosition({-3, 0.5f, 0});
  const Vec3 scaleBefore = toolObject->localScale();
  press({-3, 0.5f, 0});
  EXPECT_EQ(audio.played().size(), 1u) << "the pick-up sound";
  expectNear(tool->startPosition, {-3, 0.5f, 0}, "home recorded");
  expectNear(tool->offset, {0, 0, 0}, "no grab offset");
  EXPECT_TRUE(controller->calls.empty()) << "no pick-up call";
  EXPECT_NE(toolObject->localScale().x, scaleBefore.x) << "the hint goes on";
  EXPECT_EQ(toolObject->localScale().z, 1) << "no in-hand look, which would flatten it";
  dragTo({1, 2, 0});
  expectNear(toolObject->position(), {-3, 0.5f, 0}, "no follow");
  release();
  EXPECT_TRUE(tool->isDragging);
  EXPECT_TRUE(controller->calls.empty());
}

TEST_F(DragAndColideTest, ReArmedToolServesTheNextStep) {
  GameObject& second = box("SecondZone", {-1, 3, 0});
  makeTool();
  press({-3, 0, 0});
  dragTo({1, 0, 0});
  ASSERT_EQ(callNames(), std::vector<std::string>{"Treat"});
  release();
  // The controller's re-arm.
  tool->isDragging = false;
  tool->collisionObject = second.ref();
  tool->targetFunction = "Second";
  // The hit left the tool at x 1 and the release did not send it home, so this is where the finger
  // finds it.
  press({1, 0, 0});
  dragTo({2, 0, 0});
  EXPECT_FALSE(tool->isDragging) << "the old zone no longer counts";
  dragTo({-1, 3, 0});
  EXPECT_EQ(callNames(), (std::vector<std::string>{"Treat", "Second"}));
}

TEST_F(DragAndColideTest, InHandLooks) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "picture swap" : "enlargement");
    makeTool([&](DragAndColide& d) { d.changeToolFlag = swap; });
    auto& mesh = add<MeshRenderer>(*toolObject);
    GameObject& hand = engine.createObject("InHand", toolObject, false);
    press({-3, 0, 0});
    dragTo({-2, 0, 0});
    expectNear(toolObject->localScale(), swap ? Vec3{1, 1, 1} : Vec3{1.2f, 1.2f, 0}, "held");
    EXPECT_EQ(mesh.enabled(), !swap);
    EXPECT_EQ(hand.activeSelf(), swap);
    release();
    // Both looks end flat: the swapped tool kept depth 1 while held, and the release sets it to 0
    // too.
    expectNear(toolObject->localScale(), {1, 1, 0}, "released");
    EXPECT_EQ(mesh.enabled(), !swap) << "the swap is not undone";
    EXPECT_EQ(hand.activeSelf(), swap);
    engine.destroy(*toolObject);
  }
}

TEST_F(DragAndColideTest, HintIsPausedWhileHeldOnlyWhenAHintComponentIsThere) {
  for (bool withHint : {true, false}) {
    SCOPED_TRACE(withHint ? "ScaleUpDown hint" : "a scale-to tween but no hint component");
    makeTool();
    TweenRequest pulse;
    // The same pulse as the hint's, started directly on the tween engine. It shows that the pause
    // depends on the component being there and not on a scale tween running.
    pulse.kind = TweenKind::ScaleTo;
    pulse.value = {1.5f, 1.5f, 0};
    pulse.axes = AxisXY;
    pulse.duration = 1;
    pulse.ease = Ease::Linear;
    pulse.loop = LoopMode::PingPong;
    if (withHint) {
      add<ScaleUpDown>(*toolObject, [](ScaleUpDown& s) {
        s.xScale = 1.5f;
        s.yScale = 1.5f;
        s.time = 1;
      });
    } else {
      engine.tweens().start(*toolObject, pulse);
    }
    seconds(0.25);
    press({-3, 0, 0});
    const float held = toolObject->localScale().x;
    // Two drags let frames pass in the hand, enough for a running pulse to change the scale.
    dragTo({-2.5f, 0, 0});
    dragTo({-2, 0, 0});
    if (withHint) EXPECT_EQ(toolObject->localScale().x, held) << "paused";
    else EXPECT_NE(toolObject->localScale().x, held) << "keeps running";
    release();
    const float back = toolObject->localScale().x;
    engine.step();
    EXPECT_NE(toolObject->localScale().x, back) << "running after the release";
    // Resuming must not start a second pulse beside the first, or the two would fight over the
    // scale.
    EXPECT_EQ(engine.tweens().count(*toolObject, TweenKind::ScaleTo), 1);
    engine.destroy(*toolObject);
  }
}

TEST_F(DragAndColideTest, UnsetTargetEndsTheHitStepWithAnErrorButStaysLatched) {
  makeTool([](DragAndColide& d) { d.targetObject = {}; });
  press({-3, 0, 0});
  dragTo({1, 0, 0});
  // The latch and the log line come before the call to the target, so a call that fails leaves
  // both in place, and the tool will not hit again until it is re-armed.
  EXPECT_TRUE(tool->isDragging);
  EXPECT_EQ(count("log", "colliding"), 1u);
  EXPECT_EQ(count("error"), 1u);
}

}  // namespace
}  // namespace sw
