// The script runner on the "Probe" fixture scene, in-process, with probe components that
// record what the pointer, the keyboard and the named calls did to them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "../support/EngineWorld.h"
#include "../support/TempDir.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/headless/SessionFields.h"
#include "platform/headless/TraceHooks.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/SettingsStore.h"

namespace sw {

// Counts pointer events and offers named calls that reach the services.
class HeadlessProbe : public Component {
 public:
  int downs = 0, drags = 0, ups = 0;

  void onPointerDown() override { ++downs; log("probe down"); }
  void onPointerDrag() override { ++drags; }
  void onPointerUp() override { ++ups; log("probe up"); }
  // Asks on every step and logs on each one that sees the button, so a press held one step too
  // long would show up as a second "probe back" line.
  void update() override {
    if (engine().input().backPressed()) log("probe back");
  }
  // Just raises the flag; ending the script and writing the quit line is left to the runner, which
  // the two quit tests check.
  void Quit() { engine().services().quitRequested = true; }
  // The delay is in game time and the method is looked up by name, so "Quit" has to stay
  // registered in bind under the same spelling.
  void QuitLater() { invoke("Quit", 0.5f); }
  void LoadSecond() { engine().scenes().loadScene("Second"); }
  // The reference is empty when the script's call names no argument object, so it is tested before
  // its name is read.
  void Remember(ObjectRef o) { log("remember " + (o ? o->name() : std::string("nothing"))); }
  void OpenKeyboard() { engine().services().keyboard->open("Al"); }
  void ShowTyped() { log("typed [" + engine().services().keyboard->text() + "]"); }
  void Track() { engine().services().analytics->logEvent("ProbeEvent", engine().time()); }
  void OpenLink() { engine().services().links->open("https://example.org/page"); }

  // The strings are what a script writes after "call Pad". A method left out here cannot be
  // called, and the script fails with "has a method" in its message, as the Nope case shows.
  static void bind(Binder<HeadlessProbe>& b) {
    b.method("Quit", &HeadlessProbe::Quit);
    b.method("QuitLater", &HeadlessProbe::QuitLater);
    b.method("LoadSecond", &HeadlessProbe::LoadSecond);
    b.method("Remember", &HeadlessProbe::Remember);
    b.method("OpenKeyboard", &HeadlessProbe::OpenKeyboard);
    b.method("ShowTyped", &HeadlessProbe::ShowTyped);
    b.method("Track", &HeadlessProbe::Track);
    b.method("OpenLink", &HeadlessProbe::OpenLink);
  }
};
SW_REGISTER_COMPONENT(HeadlessProbe);

// A drag tool in miniature: follows the pointer with its grab offset and counts the drag
// events on which its box overlaps the zone's.
class HeadlessFollower : public Component {
 public:
  // Comes from the scene file through bind. It must be set, and both this object and the zone need
  // a BoxCollider, since every drag event compares the two boxes.
  ObjectRef zone;
  int drags = 0, overlapping = 0;
  // Start beyond any position used, crossed over, so that the first drag event sets both and they
  // then hold the range of x the tool has covered.
  float minX = 1e9f, maxX = -1e9f;

  // Keeps the distance between the object and the point where it was grabbed, so it does not jump
  // to the pointer. Grabbed at x 0.2 with the object at 0, the offset is -0.2, and a pointer at
  // 4.2 puts the object at 4.
  void onPointerDown() override { offset_ = gameObject().position() - pointerWorld(); }
  void onPointerDrag() override {
    ++drags;
    // The move has to come before the range and the overlap are taken, or both would describe the
    // place of the previous event.
    gameObject().setPosition(pointerWorld() + offset_);
    minX = std::min(minX, gameObject().position().x);
    maxX = std::max(maxX, gameObject().position().x);
    if (BoxCollider::overlaps(*getComponent<BoxCollider>(), *zone->getComponent<BoxCollider>())) ++overlapping;
  }
  // Decided by the whole drag, not by the place of release: one overlapping drag event is enough
  // for "dropped on zone". "dropped off zone" therefore means that the boxes met on no drag event.
  void onPointerUp() override { log(overlapping ? "dropped on zone" : "dropped off zone"); }

  static void bind(Binder<HeadlessFollower>& b) { b.field("zone", &HeadlessFollower::zone); }

 private:
  // Turns the pointer's screen position into world units through the main camera. The depth is
  // replaced by the object's own, so the grab offset has z 0 and dragging does not change the
  // object's depth.
  Vec3 pointerWorld() const {
    const Vec2 s = engine().input().screenPosition();
    Vec3 p = Camera::main(engine())->screenToWorld({s.x, s.y, 0});
    p.z = gameObject().position().z;
    return p;
  }
  Vec3 offset_;
};
SW_REGISTER_COMPONENT(HeadlessFollower);

namespace headless {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kFixtures = fs::path(SW_SOURCE_DIR) / "tests" / "headless" / "fixtures";

// A game with real services but no window, loaded with the "Probe" scene. A test feeds it script
// text through run and then reads the trace lines, the components or the services.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_.open(dir_ / "settings.db", {});
    Services& sv = engine_.services();
    sv.store = &store_;
    sv.analytics = &analytics_;
    sv.remote = &remote_;
    sv.links = &links_;
    sv.keyboard = &keyboard_;
    // The order matters: the hooks get at the services through the engine, so the pointers are set
    // first, and the trace listens before the scene loads, so that this load is the first "scene"
    // line. Tests that count scene lines include it.
    connectServiceTrace(engine_);
    trace_.emplace(engine_);
    ASSERT_TRUE(engine_.scenes().setAssetRoot(kFixtures));
    // Loads without running a step, so the frame numbers in the tests count from 0 and the first
    // step is frame 1.
    ASSERT_TRUE(engine_.scenes().loadNow("Probe"));
  }
  // Also runs after the test that has closed the store itself, so a second close must be harmless.
  void TearDown() override { store_.close(); }

  // Parses the whole text before anything runs. A text that does not parse fails the test here as
  // well as returning Failed, so tests that expect Failed need scripts that are well formed and
  // break while running. The runner is new on each call, but the engine, its pointer and the
  // services carry over from one call to the next.
  ScriptRunner::Outcome run(const std::string& text) {
    ParseError err;
    auto script = parseScript(text, "test.txt", ScriptCommands::instance(), err);
    EXPECT_TRUE(script) << err.line << ": " << err.message;
    if (!script) return ScriptRunner::Outcome::Failed;
    ScriptRunner runner(engine_);
    return runner.run(*script);
  }
  std::vector<json> ofKind(const std::string& kind) const { return trace_->lines(kind); }
  std::vector<std::string> logTexts() const { return trace_->logs(); }
  // The object must exist and carry a T. The reference points into the loaded scene, so it must
  // not be used after a script that loads another one.
  template <class T>
  T& comp(const char* object) {
    GameObject* o = engine_.find(object);
    EXPECT_NE(o, nullptr) << object;
    return *o->getComponent<T>();
  }

  testing::TempDir dir_{"sw-runner"};
  SettingsStore store_;
  AnalyticsLog analytics_{"test-session"};
  RemoteSettings remote_;
  LinkOpener links_{std::make_unique<RecordingLinkBackend>(), {}};
  Keyboard keyboard_;
  // Filled in SetUp because it needs the engine, which is declared below and does not exist yet at
  // this point.
  std::optional<testing::TraceLog> trace_;
  Engine engine_;  // last: torn down first, while the services still exist
};

TEST_F(RunnerTest, TapIsADownOnTheColliderThenAnUpOnTheNextStep) {
  EXPECT_EQ(run("tap Pad\n"), ScriptRunner::Outcome::Finished);
  auto& probe = comp<HeadlessProbe>("Pad");
  EXPECT_EQ(probe.downs, 1);
  EXPECT_EQ(probe.ups, 1);
  EXPECT_EQ(probe.drags, 0);
  const auto logs = ofKind("log");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0]["text"], "probe down");
  EXPECT_EQ(logs[0]["frame"], 1);
  EXPECT_EQ(logs[1]["text"], "probe up");
  EXPECT_EQ(logs[1]["frame"], 2);
  EXPECT_EQ(engine_.frame(), 2u);
}

TEST_F(RunnerTest, TapAimsThroughTheCameraAsItIsAtThatMoment) {
  // Moving the camera moves where the object is on screen; the tap must still land on it.
  engine_.find("Main Camera")->setPosition({1, -2, -10});
  // Zoom and position both change, so the aim has to take in both.
  comp<Camera>("Main Camera").zoomFactor = 2;
  EXPECT_EQ(run("tap Pad\n"), ScriptRunner::Outcome::Finished);
  EXPECT_EQ(comp<HeadlessProbe>("Pad").downs, 1);
}

TEST_F(RunnerTest, DragMovesLinearlyToTheTargetInTheGivenSteps) {
  EXPECT_EQ(run("drag Tool to Zone frames 10\n"), ScriptRunner::Outcome::Finished);
  auto& tool = comp<HeadlessFollower>("Tool");
  EXPECT_EQ(tool.drags, 11);  // ten moves and the step at the end
  const Vec3 p = engine_.find("Tool")->position();
  // The pointer goes from world to screen and back in floats, so the end point is compared with a
  // small tolerance.
  EXPECT_NEAR(p.x, 4, 1e-3);
  EXPECT_NEAR(p.y, 1, 1e-3);
  EXPECT_EQ(engine_.frame(), 13u);  // down, 10 moves, one there, up
  EXPECT_EQ(logTexts().back(), "dropped on zone");
}

TEST_F(RunnerTest, DragDefaultsToTwentyMoves) {
  EXPECT_EQ(run("drag Tool to Pad\n"), ScriptRunner::Outcome::Finished);
  // Twenty moves by default plus the step at the end.
  EXPECT_EQ(comp<HeadlessFollower>("Tool").drags, 21);
  EXPECT_EQ(logTexts().back(), "dropped off zone");
}

TEST_F(RunnerTest, RubGoesBackAndForthInsideTheTarget) {
  EXPECT_EQ(run("rub Tool over Zone frames 40\n"), ScriptRunner::Outcome::Finished);
  auto& tool = comp<HeadlessFollower>("Tool");
  EXPECT_EQ(tool.drags, 41);  // onto the zone, then 40 across it
  // Equal to the number of drag events, so no step of the rub left the zone.
  EXPECT_EQ(tool.overlapping, 41);
  // Zone: centre x 4, half width 1. Both sides are reached, the box is never left.
  EXPECT_LT(tool.minX, 3.5f);
  EXPECT_GT(tool.maxX, 4.5f);
  EXPECT_GE(tool.minX, 3.0f);
  EXPECT_LE(tool.maxX, 5.0f);
  // One step for the press, 41 drag steps and one for the release.
  EXPECT_EQ(engine_.frame(), 43u);
}

TEST_F(RunnerTest, RubDefaultsTo120Steps) {
  EXPECT_EQ(run("rub Tool over Zone\n"), ScriptRunner::Outcome::Finished);
  EXPECT_EQ(comp<HeadlessFollower>("Tool").drags, 121);
}

TEST_F(RunnerTest, PointerCommandsSpeakWorldUnitsOneStepEach) {
  // The pad's centre is at 0, -3, so the press hits it. Four commands take four steps, which the
  // frame count below confirms.
  EXPECT_EQ(run("down 0 -3\nmove 0.2 -3\nmove 0.3 -3\nup\n"), ScriptRunner::Outcome::Finished);
  auto& probe = comp<HeadlessProbe>("Pad");
  EXPECT_EQ(probe.downs, 1);
  EXPECT_EQ(probe.drags, 2);
  EXPECT_EQ(probe.ups, 1);
  EXPECT_EQ(engine_.frame(), 4u);
  // Beside the pad nothing is hit.
  EXPECT_EQ(run("down 2 -3\nup\n"), ScriptRunner::Outcome::Finished);
  // The same component still holds its count from the first script, so 1 means that the second
  // press did not reach it.
  EXPECT_EQ(probe.downs, 1);
}

TEST_F(RunnerTest, WaitRoundsToTheNearestStep) {
  struct Case {
    const char* wait;
    uint64_t steps;
  };
  // Sixty steps make a second: 0.01 s is 0.6 of a step and rounds to 1, 0.008 s is 0.48 and rounds
  // to 0.
  const Case cases[] = {{"0", 0}, {"0.5", 30}, {"1", 60}, {"0.01", 1}, {"0.008", 0}, {"2.5", 150}};
  for (const Case& c : cases) {
    const uint64_t before = engine_.frame();
    EXPECT_EQ(run(std::string("wait ") + c.wait + "\n"), ScriptRunner::Outcome::Finished);
    EXPECT_EQ(engine_.frame() - before, c.steps) << c.wait;
  }
  const uint64_t before = engine_.frame();
  EXPECT_EQ(run("frames 7\n"), ScriptRunner::Outcome::Finished);
  EXPECT_EQ(engine_.frame() - before, 7u);
}

TEST_F(RunnerTest, BackIsPressedForExactlyTheStepItRuns) {
  // The three steps after the press give a button that stays down the chance to log again; one
  // line proves that it was let go.
  EXPECT_EQ(run("back\nframes 3\n"), ScriptRunner::Outcome::Finished);
  const auto logs = ofKind("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["text"], "probe back");
  EXPECT_EQ(logs[0]["frame"], 1);
}

TEST_F(RunnerTest, TypeFeedsTheOpenKeyboard) {
  // The keyboard opens holding "Al". Typing "bert", two backspaces and "c" leaves "Albec". The
  // unquoted text then loses its outer blanks and its comment but keeps both inner spaces, and it
  // is added to what is there, since the field is not cleared in between.
  EXPECT_EQ(run("call Pad OpenKeyboard\n"
                "type \"bert\\b\\bc\"\n"
                "call Pad ShowTyped\n"
                "type  and  more  # comment\n"
                "call Pad ShowTyped\n"),
            ScriptRunner::Outcome::Finished);
  const auto logs = logTexts();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0], "typed [Albec]");
  EXPECT_EQ(logs[1], "typed [Albecand  more]");
}

TEST_F(RunnerTest, PrefWritesTheStoreAndPrefsListsIt) {
  EXPECT_EQ(run("pref LevelAchieved 3\npref Saved_Name \"Anna Lee\"\npref Digits \"12\"\nprefs\n"),
            ScriptRunner::Outcome::Finished);
  EXPECT_EQ(store_.getInt("LevelAchieved"), 3);
  EXPECT_EQ(store_.getString("Saved_Name"), "Anna Lee");
  EXPECT_EQ(store_.getString("Digits"), "12");  // quoted stays text
  const auto prefs = ofKind("pref");
  // One line per write, in script order; the "prefs" command adds a single line of its own kind
  // with all values.
  ASSERT_EQ(prefs.size(), 3u);
  EXPECT_EQ(prefs[0]["key"], "LevelAchieved");
  EXPECT_EQ(prefs[0]["value"], 3);
  EXPECT_EQ(prefs[2]["value"], "12");
  const auto listed = ofKind("prefs");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["values"], (json{{"Digits", "12"}, {"LevelAchieved", 3}, {"Saved_Name", "Anna Lee"}}));
}

TEST_F(RunnerTest, RemoteOnlineOffline) {
  EXPECT_EQ(run("remote Ad_Scene_Menu 2\nremote EnableCustomCp true\nremote Label \"x\"\noffline\n"),
            ScriptRunner::Outcome::Finished);
  // The defaults passed here differ from the values set, so a key that did not arrive fails the
  // check instead of matching by chance.
  EXPECT_EQ(remote_.getInt("Ad_Scene_Menu", 0), 2);
  EXPECT_TRUE(remote_.getBool("EnableCustomCp", false));
  EXPECT_EQ(remote_.getString("Label", ""), "x");
  EXPECT_FALSE(engine_.services().internetReachable);
  EXPECT_EQ(run("remote Ad_Scene_Menu null\nonline\n"), ScriptRunner::Outcome::Finished);
  // null takes the key away, so the game falls back to its default, which a stored null or 0 would
  // not show.
  EXPECT_FALSE(remote_.has("Ad_Scene_Menu"));
  EXPECT_TRUE(engine_.services().internetReachable);
}

// A session of the probe's own, kept in the engine like the game's.
struct ProbeSession {
  int count = 0;
  bool flag = false;
  std::string name;
};

TEST_F(RunnerTest, SessionSetsRegisteredFieldsAndRefusesWrongValues) {
  SessionFields& f = SessionFields::instance();
  // Fetches the session from the engine it is given, not from a shared one. The accessors below
  // copy this lambda, so they hold no reference to a local of the test.
  auto session = [](Engine& e) -> ProbeSession& { return e.services().state.get<ProbeSession>(); };
  ASSERT_TRUE(f.addInt("probeCount", [=](Engine& e) { return session(e).count; },
                       [=](Engine& e, int v) { session(e).count = v; }));
  ASSERT_TRUE(f.addBool("probeFlag", [=](Engine& e) { return session(e).flag; },
                        [=](Engine& e, bool v) { session(e).flag = v; }));
  ASSERT_TRUE(f.addText("probeName", [=](Engine& e) { return session(e).name; },
                        [=](Engine& e, std::string v) { session(e).name = std::move(v); }));
  Engine other;  // another game in the process: the script never reaches its session
  EXPECT_EQ(run("session probeCount 7\nsession probeFlag true\nsession probeName \"Zed\"\n"),
            ScriptRunner::Outcome::Finished);
  const ProbeSession& mine = session(engine_);
  EXPECT_EQ(mine.count, 7);
  EXPECT_TRUE(mine.flag);
  EXPECT_EQ(mine.name, "Zed");
  EXPECT_EQ(session(other).count, 0);
  EXPECT_FALSE(session(other).flag);

  // The quotes make the 8 a text, which an int field refuses. The old 7 must survive the refusal.
  EXPECT_EQ(run("session probeCount \"8\"\n"), ScriptRunner::Outcome::Failed);
  EXPECT_EQ(mine.count, 7);
  EXPECT_NE(ofKind("error").back()["text"].get<std::string>().find("probeCount (int) takes a whole number"),
            std::string::npos);
  // The table is shared by the whole process. Names left in it would be taken when the test runs
  // again, and the accessors would outlive their purpose.
  f.remove("probeCount");
  f.remove("probeFlag");
  f.remove("probeName");
}

TEST_F(RunnerTest, CallReachesComponentsWithTheArgumentObject) {
  EXPECT_EQ(run("call Pad Remember Tool\ncall Pad Remember\n"), ScriptRunner::Outcome::Finished);
  const auto logs = logTexts();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0], "remember Tool");
  EXPECT_EQ(logs[1], "remember nothing");
}

TEST_F(RunnerTest, ServiceEventsBecomeTraceLines) {
  // The calls take no step themselves, so the scene that LoadSecond asks for arrives during the
  // one step of "frames 1" and is traced with frame 1.
  EXPECT_EQ(run("call Pad Track\ncall Pad OpenLink\ncall Pad LoadSecond\nframes 1\n"), ScriptRunner::Outcome::Finished);
  const auto events = ofKind("event");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "ProbeEvent");
  const auto urls = ofKind("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], "https://example.org/page");
  const auto scenes = ofKind("scene");
  ASSERT_EQ(scenes.size(), 2u);  // the fixture's own load, then the called one
  EXPECT_EQ(scenes[1]["name"], "Second");
  EXPECT_EQ(scenes[1]["index"], 1);
  EXPECT_EQ(scenes[1]["frame"], 1);
}

TEST_F(RunnerTest, SceneCommandLoadsAtTheEndOfOneStep) {
  // Each dump looks for an object of the scene just asked for, so it fails if the load is not
  // finished when "scene" returns. "scene 2" goes by build index, which is Probe; NoCamera is not
  // in the build list and is traced with index -1.
  EXPECT_EQ(run("scene Second\ndump Marker\nscene 2\ndump Pad\nscene NoCamera\n"), ScriptRunner::Outcome::Finished);
  const auto scenes = ofKind("scene");
  ASSERT_EQ(scenes.size(), 4u);
  EXPECT_EQ(scenes[1]["name"], "Second");
  EXPECT_EQ(scenes[1]["frame"], 1);
  EXPECT_EQ(scenes[2]["name"], "Probe");
  EXPECT_EQ(scenes[2]["index"], 2);
  EXPECT_EQ(scenes[3]["name"], "NoCamera");
  EXPECT_EQ(scenes[3]["index"], -1);
  EXPECT_EQ(ofKind("state").size(), 2u);
}

TEST_F(RunnerTest, DumpNamesEveryField) {
  // Switched off so that the dump can show both values: "components" maps each class name to
  // whether it is enabled.
  engine_.find("Pad")->getComponent<BoxCollider>()->setEnabled(false);
  // The three ways to name a target: by name, by path with child indexes, and by component class.
  // The path reaches the inactive child "Second", which its plain name does not, as the failure
  // cases below show.
  EXPECT_EQ(run("dump Pad\ndump Holder/1\ndump @HeadlessFollower\n"), ScriptRunner::Outcome::Finished);
  const auto states = ofKind("state");
  ASSERT_EQ(states.size(), 3u);
  const json& pad = states[0];
  std::vector<std::string> keys;
  for (auto it = pad.begin(); it != pad.end(); ++it) keys.push_back(it.key());
  // nlohmann's json sorts keys; the required ones must all be there.
  for (const char* k : {"t", "frame", "kind", "target", "active", "activeInHierarchy", "position", "localPosition",
                        "scale", "rotation", "alpha", "sprite", "text", "components"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
  EXPECT_EQ(pad["target"], "Pad");
  EXPECT_EQ(pad["position"], (json{0.0, -3.0, 0.0}));
  // What an object lacks is written as null and not left out, so readers of the trace find the
  // same keys for every object.
  EXPECT_EQ(pad["alpha"], nullptr);
  EXPECT_EQ(pad["sprite"], nullptr);
  EXPECT_EQ(pad["text"], nullptr);
  EXPECT_EQ(pad["components"], (json{{"BoxCollider", false}, {"HeadlessProbe", true}}));
  EXPECT_EQ(states[1]["name"], "Second");
  EXPECT_EQ(states[1]["active"], false);
  EXPECT_EQ(states[2]["name"], "Tool");
  EXPECT_EQ(states[2]["target"], "@HeadlessFollower");
}

TEST_F(RunnerTest, QuitEndsTheScriptWithAQuitLine) {
  EXPECT_EQ(run("call Pad Quit\nprefs\n"), ScriptRunner::Outcome::Quit);
  EXPECT_EQ(ofKind("quit").size(), 1u);
  // Nothing after the quit runs, even though the call itself took no step.
  EXPECT_TRUE(ofKind("prefs").empty());
}

TEST_F(RunnerTest, QuitDuringAWaitStopsAtThatStep) {
  EXPECT_EQ(run("call Pad QuitLater\nwait 2\nprefs\n"), ScriptRunner::Outcome::Quit);
  const auto quits = ofKind("quit");
  ASSERT_EQ(quits.size(), 1u);
  // Due at 0.5 s of game time: the 30th step, or the 31st if the sum of steps falls short.
  const uint64_t at = quits[0]["frame"];
  EXPECT_TRUE(at == 30 || at == 31) << at;
  // The remaining steps of the two-second wait, 120 in all, are dropped.
  EXPECT_EQ(engine_.frame(), at);
  EXPECT_TRUE(ofKind("prefs").empty());
}

TEST_F(RunnerTest, ACommandThatCannotBeDoneStopsWithItsLine) {
  struct Case {
    const char* script;
    int line;
    const char* why;
  };
  const Case cases[] = {
      {"frames 1\ntap Nobody\n", 2, "no active object named \"Nobody\""},
      {"tap Bare\n", 1, "\"Bare\" has no BoxCollider"},
      {"dump Second\n", 1, "no active object named \"Second\""},  // the inactive child
      {"dump Holder/7\n", 1, "no object at path \"Holder/7\""},
      {"dump @Nope\n", 1, "no component class \"Nope\""},
      {"dump @TextMesh\n", 1, "no active object carries a TextMesh"},
      {"scene Nowhere\n", 1, "no scene \"Nowhere\""},
      {"scene ../Probe\n", 1, "no scene \"../Probe\""},
      {"scene 9\n", 1, "no scene at build index 9"},
      {"scene Broken\n", 1, "scene \"Broken\" could not be loaded"},
      {"session noSuchField 1\n", 1, "no session field \"noSuchField\""},
      {"type abc\n", 1, "the keyboard is not open"},
      {"up\n", 1, "the pointer is not down"},
      {"down 0 -3\ntap Pad\n", 2, "the pointer is already down"},
      {"down 0 -3\ndrag Tool to Zone\n", 2, "the pointer is already down"},
      {"call Pad Nope\n", 1, "no component of \"Pad\" has a method Nope"},
      {"call Pad Remember Ghost\n", 1, "no active object named \"Ghost\""},
      {"scene NoCamera\ntap Lonely\n", 2, "no active main camera"},
      {"rub Tool over Bare\n", 1, "\"Bare\" has no BoxCollider"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    trace_->clear();
    // Cases may leave another scene loaded, so each starts from a fresh Probe scene.
    ASSERT_TRUE(engine_.scenes().loadNow("Probe"));
    // Pointer state belongs to the engine and survives the reload, and some cases end with it
    // down. The release needs a step to be delivered; without it, later taps and drags would fail
    // with "already down".
    if (engine_.input().isDown()) {
      engine_.input().pointerUp();
      engine_.step();
    }
    // Drops the lines that the reload and the release have just written, so that the checks see
    // those of this case alone.
    trace_->clear();
    // The added "prefs" would leave a trace line if the script went on after the failed command.
    EXPECT_EQ(run(std::string(c.script) + "prefs\n"), ScriptRunner::Outcome::Failed);
    const auto errors = ofKind("error");
    ASSERT_FALSE(errors.empty());
    // Earlier errors are allowed; the last one has to be the runner's, with the line number both
    // as a field and at the start of its text.
    const json& e = errors.back();
    EXPECT_EQ(e["line"], c.line);
    const std::string text = e["text"];
    EXPECT_EQ(text.rfind("script line " + std::to_string(c.line) + ": ", 0), 0u) << text;
    EXPECT_NE(text.find(c.why), std::string::npos) << text;
    EXPECT_TRUE(ofKind("prefs").empty()) << "a command after the failed one ran";
  }
}

TEST_F(RunnerTest, AStoreThatRefusesAWriteFailsTheCommand) {
  store_.close();  // a closed store throws on writes
  // The exception must not escape the runner: it becomes a failed command with an error line like
  // any other.
  EXPECT_EQ(run("pref LevelAchieved 3\n"), ScriptRunner::Outcome::Failed);
  ASSERT_EQ(ofKind("error").size(), 1u);
  EXPECT_EQ(ofKind("error")[0]["line"], 1);
}

TEST(SessionFieldsTest, TypedFieldsCheckWhatTheyTake) {
  // A table of its own, not the shared one, so nothing has to be removed afterwards and the
  // accessors may refer to the locals below.
  SessionFields f;
  Engine engine;
  int i = 0;
  bool b = false;
  float x = 0;
  ASSERT_TRUE(f.addInt("i", [&](Engine&) { return i; }, [&](Engine&, int v) { i = v; }));
  ASSERT_TRUE(f.addBool("b", [&](Engine&) { return b; }, [&](Engine&, bool v) { b = v; }));
  ASSERT_TRUE(f.addFloat("x", [&](Engine&) { return x; }, [&](Engine&, float v) { x = v; }));
  EXPECT_FALSE(f.addInt("i", [&](Engine&) { return i; }, [&](Engine&, int v) { i = v; }));  // taken
  // A field without a getter is refused, and its name does not appear in the list at the end.
  EXPECT_FALSE(f.addInt("n", nullptr, [&](Engine&, int v) { i = v; }));

  std::string err;
  struct Case {
    const char* field;
    json value;
    bool ok;
  };
  // Edges of each type: -2147483648 is the lowest int and 2147483648 is one too many; a bool takes
  // true or 1 but not 2; a float takes the whole number 3 but not 1e300, which is beyond its
  // range. Text is not converted for any of them.
  const Case cases[] = {
      {"i", 5, true},          {"i", -2147483648LL, true}, {"i", 2147483648LL, false}, {"i", 2.5, false},
      {"i", true, false},      {"i", "5", false},          {"b", true, true},          {"b", 1, true},
      {"b", 2, false},         {"b", "true", false},       {"x", 2.5, true},           {"x", 3, true},
      {"x", 1e300, false},     {"x", "1", false},          {"nope", 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(f.set(engine, c.field, c.value, err), c.ok) << c.field << " " << c.value.dump();
  // The last accepted values: the refused ones that followed left the variables alone.
  EXPECT_EQ(i, -2147483648);
  EXPECT_TRUE(b);
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_EQ(f.get(engine, "i"), json(-2147483648LL));
  EXPECT_FALSE(f.get(engine, "nope"));
  // Sorted by name, not in the order of adding.
  EXPECT_EQ(f.names(), (std::vector<std::string>{"b", "i", "x"}));
}

TEST(ScriptRunnerTidy, FloatsPrintAsTheirShortestForm) {
  // Widened to a double as it is, 0.1f would print as 0.10000000149011612. The result is the
  // double that prints with the fewest digits that still name the same float.
  EXPECT_EQ(json(ScriptRunner::tidy(0.1f)).dump(), "0.1");
  EXPECT_EQ(json(ScriptRunner::tidy(-0.0f)).dump(), "0.0");
  EXPECT_EQ(json(ScriptRunner::tidy(1.0f / 3.0f)).dump(), "0.33333334");
  // A float has 24 bits of precision, so 2^24 + 1 is already rounded to 16777216 before the call;
  // tidy must not change it further.
  EXPECT_EQ(ScriptRunner::tidy(16777217.0f), 16777216.0);
}

}  // namespace
}  // namespace headless
}  // namespace sw
