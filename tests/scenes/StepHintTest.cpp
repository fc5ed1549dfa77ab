// The step hint: shown exactly while its zone (and its tool, when it has one) is ready, as
// the tools switch colliders and pictures on and off; a hint that misses its zone or its
// picture says so once and stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "platform/components/BoxCollider.h"
#include "platform/input/PointerInput.h"
#include "scenes/StepHint.h"

namespace sw::testing {
namespace {

class StepHintTest : public EngineWorld {
 protected:
  /// An object, optionally under an inactive parent, optionally with a box collider.
  GameObject& thing(const char* name, bool active, bool parentActive, int collider /* -1 none, 0 off, 1 on */) {
    GameObject* parent = nullptr;
    if (!parentActive) parent = &object(std::string(name) + "Parent", {}, nullptr, false);
    GameObject& o = object(name, {}, parent, active);
    if (collider >= 0) add<BoxCollider>(o, [&](BoxCollider& b) { b.setEnabledSilently(collider == 1); });
    return o;
  }
  StepHint& hintFor(GameObject* zone, GameObject* tool) {
    hint = &object("Hand", {}, nullptr, false);
    return add<StepHint>(object("Hints"), [&](StepHint& h) {
      h.Hint = hint->ref();
      if (zone) h.Zone = zone->ref();
      if (tool) h.Tool = tool->ref();
    });
  }

  GameObject* hint = nullptr;
};

struct ReadyCase {
  const char* name;
  bool active, parentActive;
  int collider;
  bool ready;
};

const ReadyCase kReady[] = {
    {"active, collider on", true, true, 1, true},
    {"active, no collider", true, true, -1, true},
    {"active, collider off", true, true, 0, false},
    {"inactive itself", false, true, 1, false},
    {"active under an inactive parent", true, false, 1, false},
};

TEST_F(StepHintTest, ShownWhileTheZoneIsReady) {
  for (const ReadyCase& c : kReady) {
    SCOPED_TRACE(c.name);
    GameObject& zone = thing("Zone", c.active, c.parentActive, c.collider);
    hintFor(&zone, nullptr);
    engine.step();
    EXPECT_EQ(hint->activeSelf(), c.ready);
  }
}

TEST_F(StepHintTest, ToolMustBeReadyTooWhenOneIsSet) {
  for (const ReadyCase& c : kReady) {
    SCOPED_TRACE(c.name);
    GameObject& zone = thing("Zone", true, true, 1);
    GameObject& tool = thing("Tool", c.active, c.parentActive, c.collider);
    hintFor(&zone, &tool);
    engine.step();
    EXPECT_EQ(hint->activeSelf(), c.ready);
  }
}

// The way the tools walk through a treatment: the step opens, the hint comes; the step is
// done, the hint goes; a tool that is destroyed is never ready again.
TEST_F(StepHintTest, FollowsTheStepAsItOpensAndCloses) {
  GameObject& zone = thing("Bottle", true, true, 0);
  GameObject& tool = thing("PickerWithCotton", false, true, -1);
  hintFor(&zone, &tool);
  engine.step();
  EXPECT_FALSE(hint->activeSelf()) << "nothing due yet";

  tool.setActive(true);
  engine.step();
  EXPECT_FALSE(hint->activeSelf()) << "the zone's collider is still off";

  zone.getComponent<BoxCollider>()->setEnabled(true);
  engine.step();
  EXPECT_TRUE(hint->activeSelf());

  zone.setActive(false);
  engine.step();
  EXPECT_FALSE(hint->activeSelf()) << "the step is done";

  zone.setActive(true);
  engine.step();
  ASSERT_TRUE(hint->activeSelf());
  engine.destroy(tool);
  engine.step();
  EXPECT_FALSE(hint->activeSelf()) << "a tool that is gone is not ready";
}

// The hand for a child who is stuck: it comes after the quiet time, a touch sends it away and
// the wait starts over; a step that stops being due restarts the wait as well.
// A new step shows its hint almost at once (once its tool has had a moment to come to rest);
// a touch sends it away, and it comes back after a quiet spell of idleSeconds.
TEST_F(StepHintTest, ANewStepShowsItsHintAtOnceAndATouchWaitsForAQuietSpell) {
  GameObject& zone = thing("Syringe", true, true, 1);
  hintFor(&zone, nullptr).idleSeconds = 2;
  seconds(StepHint::kSettleSeconds - 0.1);
  EXPECT_FALSE(hint->activeSelf()) << "its tool may still be gliding home";
  seconds(0.2);
  EXPECT_TRUE(hint->activeSelf()) << "shown at the step's start";

  engine.input().pointerDown({10, 10});
  engine.step();
  EXPECT_FALSE(hint->activeSelf()) << "a touch sends it away";
  seconds(3);
  EXPECT_FALSE(hint->activeSelf()) << "not while the finger is down";
  engine.input().pointerUp();
  seconds(1.9);
  EXPECT_FALSE(hint->activeSelf()) << "the wait starts again at the lift";
  seconds(0.2);
  EXPECT_TRUE(hint->activeSelf());

  zone.setActive(false);
  engine.step();
  zone.setActive(true);
  seconds(StepHint::kSettleSeconds + 0.1);
  EXPECT_TRUE(hint->activeSelf()) << "a step that comes again is a new step";
}

// A tool still at work away from home (a screwdriver tightening a screw) is ready, but a hand
// at its home would point at nothing: with a rest radius the step waits for it to come back.
TEST_F(StepHintTest, WithARestRadiusTheToolMustBeHome) {
  GameObject& tool = thing("Driver", true, true, 1);
  StepHint& h = hintFor(&tool, nullptr);
  h.restAt = {0, -3.9f, 0};
  h.restRadius = 0.1f;
  const struct {
    Vec3 at;
    bool shown;
  } cases[] = {{{0, -3.9f, 0}, true}, {{0.07f, -3.83f, 0}, true}, {{0, -1.2f, 0}, false}, {{0.2f, -3.9f, 0}, false},
               {{0, -3.9f, 5}, true}};  // depth does not count
  for (const auto& c : cases) {
    tool.setLocalPosition(c.at);
    engine.step();
    EXPECT_EQ(hint->activeSelf(), c.shown) << c.at.x << ", " << c.at.y;
  }
}

TEST_F(StepHintTest, UnsetZoneOrHintLogsOnceAndStops) {
  for (const bool zoneSet : {false, true}) {
    SCOPED_TRACE(zoneSet ? "no hint" : "no zone");
    trace.clear();
    GameObject& zone = thing("Zone", true, true, 1);
    StepHint& h = hintFor(zoneSet ? &zone : nullptr, nullptr);
    if (zoneSet) h.Hint = ObjectRef();
    engine.step();
    engine.step();
    EXPECT_FALSE(h.enabled());
    EXPECT_EQ(logs(), std::vector<std::string>{std::string("StepHint on \"Hints\": ") + (zoneSet ? "Hint" : "Zone") +
                                               " is not set"});
  }
}

// The tools destroy themselves when they hand over: their hints go quietly with them.
TEST_F(StepHintTest, ZoneDestroyedHidesTheHintWithoutALogLine) {
  GameObject& zone = thing("Tissue", true, true, 1);
  StepHint& h = hintFor(&zone, nullptr);
  engine.step();
  ASSERT_TRUE(hint->activeSelf());
  engine.destroy(zone);
  engine.step();
  engine.step();
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_FALSE(h.enabled());
  EXPECT_EQ(logs(), std::vector<std::string>{});
}

}  // namespace
}  // namespace sw::testing
