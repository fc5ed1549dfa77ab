/*
 * Checks how an AnimationPlayer samples its tracks, fires its events, answers to being switched on
 * and off, and reads clips from scene data. Clips are written as JSON text, read through
 * FieldTraits into a player before it wakes, and then moved on by engine steps of 1/60 s, or of a
 * whole second and more where the time scale is raised. Tracks are judged by the object's
 * transform and components, events by the calls a probe on the same object has recorded, and
 * complaints by the log lines in the trace. An id that a clip refers to must be known before the
 * clip text is read.
 */
#include "platform/components/AnimationPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/EngineWorld.h"
#include "../support/TempDir.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/scene/SceneLoader.h"

namespace sw {
namespace {

using nlohmann::json;

// Records the animation events that reach its object, and can disturb the player from
// inside an event the way game relays do.
class AnimTestProbe : public Component {
 public:
  // Method names in the order the player called them, so one comparison checks order, count and
  // absence together.
  std::vector<std::string> calls;
  // Only withObject adds to this list, so its size is the number of events that arrived with an
  // object argument.
  std::vector<ObjectRef> args;

  void a() { calls.push_back("a"); }
  void b() { calls.push_back("b"); }
  void c() { calls.push_back("c"); }
  void withObject(ObjectRef o) {
    calls.push_back("withObject");
    args.push_back(o);
  }
  // Starts another state while the player is still going through the events of its current step.
  // The name is pushed first, so the list shows which event made the switch.
  void playOther() {
    calls.push_back("playOther");
    getComponent<AnimationPlayer>()->play("Other");
  }
  // Takes away the object that the running player sits on. Once this returns, the player must fire
  // nothing more from the same step.
  void destroySelf() {
    calls.push_back("destroySelf");
    engine().destroy(gameObject());
  }

  // Clips name their event methods as text, so these strings have to match the "method" values in
  // the tests' clips.
  static void bind(Binder<AnimTestProbe>& b) {
    b.method("a", &AnimTestProbe::a);
    b.method("b", &AnimTestProbe::b);
    b.method("c", &AnimTestProbe::c);
    b.method("withObject", &AnimTestProbe::withObject);
    b.method("playOther", &AnimTestProbe::playOther);
    b.method("destroySelf", &AnimTestProbe::destroySelf);
  }
};
SW_REGISTER_COMPONENT(AnimTestProbe);

// Adds clip reading on top of EngineWorld, which supplies the engine, the trace and the stepping.
// The base is built before the members, so ids can take the engine in its initializer.
class AnimationPlayerTest : public testing::EngineWorld {
 protected:
  // Goes through the same FieldTraits reader that scene data uses, with ids as the context that
  // resolves {"ref": ...}. Bad text leaves here as a DataError, which the test of bad clips relies
  // on.
  std::vector<AnimationClip> readClips(const std::string& text) {
    std::vector<AnimationClip> clips;
    FieldTraits<std::vector<AnimationClip>>::read(json::parse(text), clips, ids);
    return clips;
  }

  // A player whose fields are set before it wakes, as the scene loader does it.
  AnimationPlayer& addPlayer(GameObject& o, const std::string& clips, std::string defaultState = "",
                             bool playOnEnable = true) {
    // The fields must be filled inside this callback: the player picks and starts its default
    // state as it wakes, so clips set afterwards would come too late for it. The captures are by
    // reference, which holds because the callback runs before add returns.
    return add<AnimationPlayer>(o, [&](AnimationPlayer& p) {
      p.clips = readClips(clips);
      p.defaultState = std::move(defaultState);
      p.playOnEnable = playOnEnable;
    });
  }

  // Counts only trace entries of the "log" kind. Tests compare the count with 1 or 0, so a message
  // repeated on every step fails as surely as a missing one.
  int logLinesContaining(const std::string& text) const { return static_cast<int>(trace.containing("log", text)); }

  // Maps the ids written in clip text to object refs. A test that uses an id enters it in ids.ids
  // first; otherwise reading ends with "unknown object id".
  testing::SceneIds ids{engine};
  // A folder with nothing put in it, for the scene loader, which wants a prefab folder even when
  // the scene uses no prefab.
  testing::TempDir noPrefabs{"sw-no-prefabs"};
};

// --- tracks -------------------------------------------------------------------------------------

struct TrackCase {
  const char* name;
  const char* track;  // one track of a 2 s clip, on the player's object
  int steps;          // of 1/60 s
  // Runs after the steps, on the object that carries the player. Its child 0 is "Body", which has
  // "Hand" at index 0 and "Arm" at index 1.
  std::function<void(GameObject&)> check;
};

// Step counts stay clear of the keys, since summed steps of 1/60 s may land a hair beside a round
// time: 24 steps are 0.4 s, before a key at 0.5, and 31 steps are just past it. The last case runs
// 90 steps, 1.5 s of a 2 s clip, so the value is held by the track after its last key and not by
// the clip having ended.
const std::vector<TrackCase> kTrackCases = {
    {"position is linear", R"({"property": "position", "keys": [[0, [0, 0]], [1, [2, -4, 1]]]})", 30,
     [](GameObject& o) {
       // 30 steps are 0.5 s, half way between the keys: x is 2 / 2 = 1, y is -4 / 2 = -2 and z is
       // 1 / 2 = 0.5. The first key gives two numbers, and its z counts as 0.
       EXPECT_NEAR(o.localPosition().x, 1, 1e-3);
       EXPECT_NEAR(o.localPosition().y, -2, 1e-3);
       EXPECT_NEAR(o.localPosition().z, 0.5, 1e-3);
     }},
    {"scale is linear", R"({"property": "scale", "keys": [[0, [1, 1, 1]], [1, [3, 2, 1]]]})", 15,
     [](GameObject& o) {
       // 15 steps are 0.25 s, a quarter of the way: x is 1 + 2 * 0.25 = 1.5 and y is 1 + 1 * 0.25
       // = 1.25.
       EXPECT_NEAR(o.localScale().x, 1.5, 1e-3);
       EXPECT_NEAR(o.localScale().y, 1.25, 1e-3);
     }},
    {"rotation is a linear z angle", R"({"property": "rotation", "keys": [[0, 0], [1, 90]]})", 30,
     [](GameObject& o) { EXPECT_NEAR(o.localRotation().zDeg(), 45, 1e-2); }},
    {"alpha is linear on sprite and text", R"({"property": "alpha", "keys": [[0, 1], [1, 0]]})", 15,
     [](GameObject& o) {
       // One alpha track has to reach both components on the object; a quarter of the way from 1
       // to 0 leaves 0.75 on each.
       EXPECT_NEAR(o.getComponent<SpriteRenderer>()->color.a, 0.75, 1e-3);
       EXPECT_NEAR(o.getComponent<TextMesh>()->color.a, 0.75, 1e-3);
     }},
    // Nearest-key or interpolating code would already show "open" at 0.4 s.
    {"sprite holds the last key reached", R"({"property": "sprite", "keys": [[0, "shut"], [0.5, "open"]]})", 24,
     [](GameObject& o) { EXPECT_EQ(o.getComponent<SpriteRenderer>()->sprite, "shut"); }},
    {"sprite changes at its key", R"({"property": "sprite", "keys": [[0, "shut"], [0.5, "open"]]})", 31,
     [](GameObject& o) { EXPECT_EQ(o.getComponent<SpriteRenderer>()->sprite, "open"); }},
    {"active is stepped on a child by index", R"({"path": "0", "property": "active", "keys": [[0, true], [0.5, false]]})",
     24, [](GameObject& o) { EXPECT_TRUE(o.child(0).activeSelf()); }},
    {"active turns off at its key", R"({"path": "0", "property": "active", "keys": [[0, true], [0.5, false]]})", 31,
     [](GameObject& o) { EXPECT_FALSE(o.child(0).activeSelf()); }},
    {"path of an index then a name", R"({"path": "0/Arm", "property": "position", "keys": [[0, [5, 5]]]})", 1,
     [](GameObject& o) {
       // The path goes to child 0 and from there by name to "Arm", its second child. The sibling
       // "Hand" must stay where it was, which shows that the name was matched and not just the
       // first child taken.
       EXPECT_EQ(o.child(0).child(1).localPosition(), Vec3(5, 5, 0));
       EXPECT_EQ(o.child(0).child(0).localPosition(), Vec3(0, 0, 0));
     }},
    {"before the first key the first value", R"({"property": "position", "keys": [[0.5, [1, 1]], [1, [3, 3]]]})", 15,
     [](GameObject& o) { EXPECT_EQ(o.localPosition(), Vec3(1, 1, 0)); }},
    {"after the last key the last value", R"({"property": "position", "keys": [[0.5, [1, 1]], [1, [3, 3]]]})", 90,
     [](GameObject& o) { EXPECT_EQ(o.localPosition(), Vec3(3, 3, 0)); }},
};

TEST_F(AnimationPlayerTest, TracksSampleLinearOrStepped) {
  for (const auto& c : kTrackCases) {
    SCOPED_TRACE(c.name);
    GameObject& o = engine.createObject(c.name);
    // Each object gets both a sprite and a text, whatever the case needs, so the alpha case can
    // look at the two together.
    engine.addComponent<SpriteRenderer>(o);
    engine.addComponent<TextMesh>(o);
    GameObject& child = engine.createObject("Body", &o);
    engine.createObject("Hand", &child);
    engine.createObject("Arm", &child);
    // The track is wrapped in a clip of 2 s, longer than the longest case, so no clip finishes
    // before its check.
    addPlayer(o, std::string(R"([{"name": "Clip", "length": 2, "tracks": [)") + c.track + "]}]");
    steps(c.steps);
    c.check(o);
    // Removed each round, so that players of earlier cases don't go on running through the later
    // ones.
    engine.destroy(o);
  }
}

TEST_F(AnimationPlayerTest, PlayShowsTheFirstFrameAtOnce) {
  GameObject& o = engine.createObject("Banner");
  // A start far from the first key, so the position checked below can only come from the player's
  // own first sample.
  o.setLocalPosition({9, 9, 9});
  addPlayer(o, R"([{"name": "BannerAnim", "length": 1, "tracks": [
      {"property": "position", "keys": [[0, [0, -3]], [1, [0, 0]]]}]}])");
  EXPECT_EQ(o.localPosition(), Vec3(0, -3, 0));  // no step has run yet
}

// --- events ----------------------------------------------------------------------------------

TEST_F(AnimationPlayerTest, LargeStepFiresEveryPassedEventOnceInTimeOrder) {
  GameObject& o = engine.createObject("Picker");
  auto& probe = engine.addComponent<AnimTestProbe>(o);
  // Written out of order on purpose; the two at 0.5 keep their written order.
  addPlayer(o, R"([{"name": "Dip", "length": 2, "events": [
      {"time": 1.0, "method": "c"}, {"time": 0.5, "method": "b"}, {"time": 0, "method": "a"},
      {"time": 0.5, "method": "a"}, {"time": 2, "method": "c"}]}])");
  // The first step covers 0 to 1 s and passes four events, both ends included: a at 0, b and a at
  // 0.5, c at 1.
  engine.setTimeScale(60);  // one step is one second
  engine.step();
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"a", "b", "a", "c"}));
  // The next step reaches 2 s and fires the last c, which sits exactly on the clip's end. The
  // three steps after it must add nothing.
  steps(4);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"a", "b", "a", "c", "c"}));
}

TEST_F(AnimationPlayerTest, EventAtZeroFiresOnTheFirstStepOnly) {
  GameObject& o = engine.createObject("Picker");
  auto& probe = engine.addComponent<AnimTestProbe>(o);
  auto& player = addPlayer(o, R"([{"name": "Dip", "length": 1, "events": [{"time": 0, "method": "a"}]}])");
  EXPECT_TRUE(probe.calls.empty());  // events wait for the player's step
  engine.step();
  EXPECT_EQ(probe.calls.size(), 1u);
  // Another 1.5 s, well past the end of the 1 s clip: neither running on nor finishing may bring
  // the event at 0 back.
  steps(90);
  EXPECT_EQ(probe.calls.size(), 1u);
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(AnimationPlayerTest, LoopingClipFiresItsEventsOnEveryPass) {
  GameObject& o = engine.createObject("Bee");
  auto& probe = engine.addComponent<AnimTestProbe>(o);
  auto& player = addPlayer(o, R"([{"name": "Flap", "length": 0.5, "loop": true, "events": [
      {"time": 0, "method": "a"}, {"time": 0.25, "method": "b"}]}])");
  steps(40);  // 0.667 s: the second pass has started but not reached 0.25
  // Pass 1 gives a at 0 and b at 0.25; pass 2 begins at 0.5 s and gives its a, and 0.667 s is only
  // 0.167 s into it.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_TRUE(player.isPlaying());

  // One step of 1.5 s from 0.667: the rest of pass 2, all of passes 3 and 4, and pass 5 up
  // to 0.167 s.
  probe.calls.clear();
  engine.setTimeScale(90);
  engine.step();
  // On the running clock the step goes from 0.667 to 2.167 s: b at 0.75, a at 1, b at 1.25, a at
  // 1.5, b at 1.75 and a at 2. Wrapping the time just once would lose the middle passes.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"b", "a", "b", "a", "b", "a"}));
  EXPECT_TRUE(player.isPlaying());
}

TEST_F(AnimationPlayerTest, EventPassesItsObjectArgument) {
  GameObject& o = engine.createObject("Syringe");
  GameObject& other = engine.createObject("Bottle");
  // Must come before addPlayer, because the id "bottle" is resolved while the clip text is being
  // read.
  ids.ids["bottle"] = other.ref();
  auto& probe = engine.addComponent<AnimTestProbe>(o);
  addPlayer(o, R"([{"name": "Fill", "length": 1, "events": [
      {"time": 0.1, "method": "withObject", "arg": {"ref": "bottle"}}]}])");
  steps(10);
  ASSERT_EQ(probe.args.size(), 1u);
  EXPECT_EQ(probe.args[0], other.ref());
}

TEST_F(AnimationPlayerTest, EventThatPlaysAnotherStateEndsTheOldStep) {
  GameObject& o = engine.createObject("Picker");
  auto& probe = engine.addComponent<AnimTestProbe>(o);
  auto& player = addPlayer(o, R"([
      {"name": "Dip", "length": 1, "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [10, 0]]]}],
       "events": [{"time": 0.25, "method": "playOther"}, {"time": 0.5, "method": "a"}]},
      {"name": "Other", "length": 1, "tracks": [{"property": "position", "keys": [[0, [-1, 0]], [1, [-2, 0]]]}]}])",
                           "Dip");
  // One step of a second passes both of Dip's events. The one at 0.25 switches to Other, so the
  // one at 0.5 belongs to a state that is no longer playing and must be dropped.
  engine.setTimeScale(60);
  engine.step();
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"playOther"}));
  EXPECT_EQ(player.currentState(), "Other");
  EXPECT_EQ(o.localPosition(), Vec3(-1, 0, 0));  // Other's first frame, not Dip's last
  EXPECT_TRUE(player.isPlaying());
}

TEST_F(AnimationPlayerTest, EventThatDestroysItsObjectEndsQuietly) {
  GameObject& o = engine.createObject("Star");
  // Taken before the step because the reference o can't be used once the object is gone, while the
  // ref can still be asked whether its object lives.
  const ObjectRef ref = o.ref();
  addPlayer(o, R"([{"name": "Pop", "length": 1, "events": [
      {"time": 0.1, "method": "destroySelf"}, {"time": 0.2, "method": "a"}]}])");
  // The probe joins after the player has woken. That is early enough, as events wait for the
  // player's first step.
  engine.addComponent<AnimTestProbe>(o);
  engine.setTimeScale(60);
  engine.step();
  EXPECT_FALSE(ref);
  // An event sent to the destroyed object would show up as an error entry or as a "reached nobody"
  // line, so both are ruled out.
  for (const auto& l : trace.all()) EXPECT_NE(l["kind"], "error") << l.dump();
  EXPECT_EQ(logLinesContaining("reached nobody"), 0);  // the later event did not fire
}

// --- enable, disable, play, stop -----------------------------------------------------------------

struct SwitchCase {
  const char* name;
  // Gets the parent as well as the player, since one of the ways works on the object above the
  // player's own.
  std::function<void(GameObject& parent, AnimationPlayer&, bool on)> set;
};

// Three ways to switch a player off and on. The test expects the same freeze and the same restart
// from each of them.
const std::vector<SwitchCase> kSwitches = {
    {"component enabled flag", [](GameObject&, AnimationPlayer& p, bool on) { p.setEnabled(on); }},
    {"own object active flag", [](GameObject&, AnimationPlayer& p, bool on) { p.gameObject().setActive(on); }},
    {"parent active flag", [](GameObject& parent, AnimationPlayer&, bool on) { parent.setActive(on); }},
};

// "Idle" comes first in the list but "Grow" is the default state, so a restart that simply took
// the first clip would be noticed.
TEST_F(AnimationPlayerTest, DisableFreezesAndEnableRestartsTheDefaultState) {
  for (const auto& s : kSwitches) {
    SCOPED_TRACE(s.name);
    GameObject& parent = engine.createObject("PopUp");
    GameObject& o = engine.createObject("Panel", &parent);
    auto& probe = engine.addComponent<AnimTestProbe>(o);
    auto& player = addPlayer(o, R"([
        {"name": "Idle", "length": 1, "tracks": [{"property": "position", "keys": [[0, [7, 7]]]}]},
        {"name": "Grow", "length": 1, "tracks": [{"property": "scale", "keys": [[0, [0, 0, 1]], [1, [1, 1, 1]]]}],
         "events": [{"time": 0, "method": "a"}, {"time": 0.75, "method": "b"}]}])",
                             "Grow");
    EXPECT_EQ(player.currentState(), "Grow");
    // 30 steps are 0.5 s, so the scale is half way from 0 to 1 and the event at 0.75 is still
    // ahead.
    steps(30);
    const Vec3 frozen = o.localScale();
    EXPECT_NEAR(frozen.x, 0.5, 1e-3);

    s.set(parent, player, false);
    EXPECT_FALSE(player.isPlaying());
    // A whole second while switched off: had time gone on, the event at 0.75 would have fired and
    // the scale would have reached 1.
    steps(60);
    EXPECT_EQ(o.localScale(), frozen);                          // nothing reset, nothing advanced
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"a"}));  // 0.75 was never reached

    o.setLocalScale({1, 1, 1});  // the game tidies up while the player is off
    s.set(parent, player, true);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(o.localScale(), Vec3(0, 0, 1));  // the default state's first frame, at once
    steps(1);
    // The second a shows that enabling starts Grow again from time 0, its start event included,
    // and doesn't resume at 0.5 s.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"a", "a"}));
    engine.destroy(parent);
  }
}

TEST_F(AnimationPlayerTest, DefaultStateChoice) {
  const char* clips = R"([{"name": "First", "length": 1}, {"name": "Second", "length": 1}])";
  struct Case {
    const char* defaultState;
    bool playOnEnable;
    const char* expected;  // currentState after waking
  };
  // A named default wins over list order, an empty name falls back to the first clip, and without
  // playOnEnable no state is entered even if a default is named.
  const Case cases[] = {{"Second", true, "Second"}, {"", true, "First"}, {"Second", false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.defaultState) + (c.playOnEnable ? " on enable" : " not on enable"));
    GameObject& o = engine.createObject("X");
    auto& p = addPlayer(o, clips, c.defaultState, c.playOnEnable);
    EXPECT_EQ(p.currentState(), c.expected);
    // The first character of expected is 0 only for the empty string, so a player is expected to
    // play exactly when a state is expected.
    EXPECT_EQ(p.isPlaying(), *c.expected != 0);
  }
}

TEST_F(AnimationPlayerTest, PlayRestartsAndUnknownStateIsRefusedWithOneLine) {
  GameObject& o = engine.createObject("SceneBox");
  auto& probe = engine.addComponent<AnimTestProbe>(o);
  auto& player = addPlayer(o, R"([{"name": "BannerAnim", "length": 1, "events": [{"time": 0, "method": "a"}],
      "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [1, 0]]]}]}])");
  // Half way through the clip, at x = 0.5, so the return to 0 after play is a visible change.
  steps(30);
  EXPECT_TRUE(player.play("BannerAnim"));
  EXPECT_EQ(o.localPosition(), Vec3(0, 0, 0));
  EXPECT_DOUBLE_EQ(player.stateTime(), 0);
  steps(1);
  EXPECT_EQ(probe.calls.size(), 2u);  // the restart fires the start event again

  // A refused name must leave the running state untouched: play returns false, logs one line, and
  // the checks below find BannerAnim still playing.
  EXPECT_FALSE(player.play("Missing"));
  EXPECT_EQ(logLinesContaining("no state \"Missing\""), 1);
  EXPECT_EQ(player.currentState(), "BannerAnim");  // carries on
  EXPECT_TRUE(player.isPlaying());
  EXPECT_TRUE(player.hasState("BannerAnim"));
  EXPECT_FALSE(player.hasState("Missing"));
}

TEST_F(AnimationPlayerTest, FinishedClipHoldsItsLastFrameAndLetsGo) {
  GameObject& o = engine.createObject("Syringe");
  auto& player = addPlayer(o, R"([{"name": "In", "length": 0.5, "tracks": [
      {"property": "position", "keys": [[0, [0, 0]], [0.5, [2, 0]]]}]}])");
  // 40 steps are 0.667 s, past the clip's 0.5 s. The end must land exactly on the last key, and
  // from then on the player may no longer write the position.
  steps(40);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.currentState(), "In");
  EXPECT_EQ(o.localPosition(), Vec3(2, 0, 0));
  o.setLocalPosition({5, 5, 0});  // a tween takes over after the clip
  steps(5);
  EXPECT_EQ(o.localPosition(), Vec3(5, 5, 0));
}

TEST_F(AnimationPlayerTest, StopFreezesWithoutFiringMore) {
  GameObject& o = engine.createObject("Bee");
  auto& probe = engine.addComponent<AnimTestProbe>(o);
  auto& player = addPlayer(o, R"([{"name": "Flap", "length": 1, "loop": true,
      "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 90]]}], "events": [{"time": 0.5, "method": "a"}]}])");
  // 15 steps are 0.25 s, before the event at 0.5. The 60 steps after stop would have carried a
  // running clip past it.
  steps(15);
  player.stop();
  // Compared with the angle read right after stop, not with a computed one, so the check is about
  // freezing and not about sampling.
  const float angle = o.localRotation().zDeg();
  steps(60);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_FLOAT_EQ(o.localRotation().zDeg(), angle);
  EXPECT_TRUE(probe.calls.empty());
}

TEST_F(AnimationPlayerTest, MissingTrackTargetIsLoggedOnceAndSkipped) {
  GameObject& o = engine.createObject("Gauge");
  auto& player = addPlayer(o, R"([{"name": "Show", "length": 1, "tracks": [
      {"path": "3", "property": "position", "keys": [[0, [1, 1]]]},
      {"property": "position", "keys": [[0, [2, 2]]]}]}])");
  // The object has no children, so path "3" finds nothing on any of the ten steps, yet only one
  // line may be logged. The second track must still be applied: one bad target doesn't stop the
  // clip.
  steps(10);
  EXPECT_EQ(logLinesContaining("no object at path \"3\""), 1);
  EXPECT_EQ(o.localPosition(), Vec3(2, 2, 0));
  EXPECT_TRUE(player.isPlaying());
}

// --- scene data ----------------------------------------------------------------------------------

struct BadClip {
  const char* clips;
  // Looked for anywhere in the text, so the reader may put more context around it, such as the
  // clip or the track.
  const char* message;  // part of the DataError text
};

// Each entry breaks one rule of the clip format: value shape by property, keys in time order from
// 0 on, nothing past a given length, a length for loops, unique clip names, and no unknown keys.
// The text to find includes the position, such as "track 0: key 1", where the message has to point
// at the culprit.
const std::vector<BadClip> kBadClips = {
    {R"([{"name": "A", "tracks": [{"property": "colour", "keys": [[0, 1]]}]}])", "unknown property \"colour\""},
    {R"([{"name": "A", "tracks": [{"property": "position", "keys": [[0.5, [0, 0]], [0.2, [1, 1]]]}]}])",
     "track 0: key 1: keys are not in time order"},
    {R"([{"name": "A", "tracks": [{"property": "position", "keys": [[0, "left"]]}]}])",
     "key 0: expected [x, y] or [x, y, z]"},
    {R"([{"name": "A", "tracks": [{"property": "rotation", "keys": [[0, [0, 0]]]}]}])", "expected a number"},
    {R"([{"name": "A", "tracks": [{"property": "sprite", "keys": [[0, 3]]}]}])", "expected a picture name"},
    {R"([{"name": "A", "tracks": [{"property": "active", "keys": [[0, 1]]}]}])", "expected true or false"},
    {R"([{"name": "A", "tracks": [{"property": "alpha", "keys": [[0]]}]}])", "expected [time, value]"},
    {R"([{"name": "A", "tracks": [{"property": "alpha", "keys": []}]}])", "needs \"keys\""},
    {R"([{"name": "A", "tracks": [{"property": "alpha", "keys": [[-1, 0]]}]}])", "not a time from 0 on"},
    {R"([{"name": "A", "length": 1, "tracks": [{"property": "alpha", "keys": [[1.5, 0]]}]}])",
     "past the clip's length"},
    {R"([{"name": "A", "length": 1, "events": [{"time": 2, "method": "a"}]}])", "past the clip's length"},
    {R"([{"name": "A", "loop": true}])", "a looping clip needs a length above 0"},
    {R"([{"name": "A", "events": [{"time": 0.1}]}])", "event 0: needs \"method\""},
    {R"([{"name": "A", "events": [{"time": 0.1, "method": "a", "arg": {"ref": "nobody"}}]}])",
     "unknown object id \"nobody\""},
    {R"([{"length": 1}])", "needs \"name\""},
    {R"([{"name": "A", "speed": 2}])", "clip \"A\": unknown key \"speed\""},
    {R"([{"name": "A", "tracks": [{"property": "alpha", "key": [[0, 1]]}]}])", "unknown key \"key\""},
    {R"([{"name": "A"}, {"name": "A"}])", "element 1: a second clip named \"A\""},
    {R"({"name": "A"})", "expected a list"},
};

TEST_F(AnimationPlayerTest, BadClipDataIsRefusedWithItsReason) {
  for (const auto& c : kBadClips) {
    SCOPED_TRACE(c.clips);
    // Only DataError counts as a refusal; another exception type isn't caught here and fails the
    // test. ADD_FAILURE notes an accepted clip and lets the remaining cases run.
    try {
      readClips(c.clips);
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(AnimationPlayerTest, SceneLoaderReadsClipsAndNamesTheFieldOfABadOne) {
  SceneLoader loader(engine, noPrefabs.path());
  // The "//" line is part of the scene text, so this also needs parseText to accept comments in
  // JSON.
  const json good = SceneLoader::parseText(R"({"objects": [{"id": "box", "name": "SceneBox", "components": [
      {"class": "AnimationPlayer", "defaultState": "BannerAnim", "clips": [
        // the title banner drops in
        {"name": "BannerAnim", "length": 0.5, "tracks": [
          {"property": "position", "keys": [[0, [0, 6]], [0.5, [0, 4]]]}]}]}]}]})",
                                           "Good.json");
  // Staging builds the objects and fills their fields; the default state starts with awaken, which
  // is why the state is checked only after that call.
  const StagedObjects staged = loader.stageScene(good, "Good.json");
  loader.awaken(staged);
  GameObject* box = engine.find("SceneBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getComponent<AnimationPlayer>()->currentState(), "BannerAnim");
  // 0.667 s, past the 0.5 s clip, so the banner rests on its last key at y = 4.
  steps(40);
  EXPECT_EQ(box->localPosition(), Vec3(0, 4, 0));

  const json bad = SceneLoader::parseText(R"({"objects": [{"name": "Broken", "components": [
      {"class": "AnimationPlayer", "clips": [{"name": "A", "tracks": [{"property": "size", "keys": [[0, 1]]}]}]}]}]})",
                                          "Bad.json");
  // Staging that fails half way must leave no object behind, so the number of roots is compared
  // before and after.
  const size_t rootsBefore = engine.roots().size();
  try {
    loader.stageScene(bad, "Bad.json");
    ADD_FAILURE() << "accepted";
  } catch (const DataError& e) {
    const std::string what = e.what();
    // The message has to lead from the file through the object and the field down to the reason,
    // so someone editing scenes can find the spot.
    for (const char* part : {"Bad.json", "Broken", "AnimationPlayer.clips", "unknown property \"size\""})
      EXPECT_NE(what.find(part), std::string::npos) << what;
  }
  EXPECT_EQ(engine.roots().size(), rootsBefore);
}

TEST_F(AnimationPlayerTest, WrittenClipsReadBackTheSame) {
  GameObject& other = engine.createObject("Bottle");
  ids.ids["bottle"] = other.ref();
  // Uses every property that kTrackCases covers, a nested path, and events with and without an
  // argument, so a field lost in writing or reading shows up below.
  const auto clips = readClips(R"([{"name": "Fill", "length": 1.5, "loop": true,
      "tracks": [{"path": "0/Arm", "property": "position", "keys": [[0, [1, 2, 3]], [1, [4, 5, 6]]]},
                 {"property": "scale", "keys": [[0.25, [2, 2]]]},
                 {"property": "rotation", "keys": [[0, 10]]},
                 {"property": "sprite", "keys": [[0, "a"], [0.5, "b"]]},
                 {"property": "alpha", "keys": [[0, 0.5]]},
                 {"property": "active", "keys": [[0, false]]}],
      "events": [{"time": 0.5, "method": "b"}, {"time": 0.25, "method": "withObject", "arg": {"ref": "bottle"}}]}])");
  // Object refs come back as live handles ("@index.gen"), the form copies read.
  class Live : public LoadContext {
   public:
    explicit Live(Engine& e) : e_(e) {}
    ObjectRef resolve(const std::string& id) override {
      // Splits "@index.gen" at the dot and skips the "@": "@12.3" gives index 12 and generation 3.
      const size_t dot = id.find('.');
      return ObjectRef(&e_, SlotId{static_cast<uint32_t>(std::stoul(id.substr(1, dot - 1))),
                                   static_cast<uint32_t>(std::stoul(id.substr(dot + 1)))});
    }
    Engine& engine() override { return e_; }

   private:
    Engine& e_;
  } live(engine);
  std::vector<AnimationClip> back;
  // Reads the written JSON with live and not with ids, which knows the bottle only by the name
  // "bottle" and not by its handle.
  FieldTraits<std::vector<AnimationClip>>::read(FieldTraits<std::vector<AnimationClip>>::write(clips), back, live);
  ASSERT_EQ(back.size(), 1u);
  const AnimationClip &a = clips[0], &b = back[0];
  EXPECT_EQ(b.name, a.name);
  EXPECT_EQ(b.length, a.length);
  EXPECT_EQ(b.loop, a.loop);
  // Sizes are asserted before the loops, since the loops index both lists by the size of a alone.
  ASSERT_EQ(b.tracks.size(), a.tracks.size());
  for (size_t i = 0; i < a.tracks.size(); ++i) {
    SCOPED_TRACE(animPropertyName(a.tracks[i].property));
    EXPECT_EQ(b.tracks[i].path, a.tracks[i].path);
    EXPECT_EQ(b.tracks[i].property, a.tracks[i].property);
    ASSERT_EQ(b.tracks[i].keys.size(), a.tracks[i].keys.size());
    for (size_t k = 0; k < a.tracks[i].keys.size(); ++k) {
      EXPECT_EQ(b.tracks[i].keys[k].time, a.tracks[i].keys[k].time);
      EXPECT_EQ(b.tracks[i].keys[k].value, a.tracks[i].keys[k].value);
    }
  }
  ASSERT_EQ(b.events.size(), 2u);
  EXPECT_EQ(b.events[0].method, "withObject");  // sorted by time on reading
  EXPECT_EQ(b.events[0].arg, other.ref());
  EXPECT_EQ(b.events[1].method, "b");
  // An event read without "arg" has a null ref, and it must come back null rather than as a handle
  // to some object.
  EXPECT_TRUE(b.events[1].arg.id().isNull());
}

}  // namespace
}  // namespace sw
