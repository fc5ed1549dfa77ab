// The monkey on fixture scenes with planted faults: it finds each, shrinks the events to a
// short script, and that script, read back and run by the script runner on a fresh game,
// shows the fault again. Plus its determinism and the command line of the game binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "../support/Files.h"
#include "../support/RunGame.h"
#include "../support/TempDir.h"
#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/headless/Monkey.h"
#include "platform/headless/ScriptCommands.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/services/SettingsStore.h"

namespace sw {

// A press here arms "Fire".
class MonkeyArm : public Component {
 public:
  bool armed = false;
  void onPointerDown() override {
    armed = true;
    log("armed");
  }
  static void bind(Binder<MonkeyArm>&) {}
};
SW_REGISTER_COMPONENT(MonkeyArm);

// A press here once "Arm" was pressed throws: the engine writes an error line.
class MonkeyFire : public Component {
 public:
  ObjectRef arm;
  void onPointerDown() override {
    if (arm->getComponent<MonkeyArm>()->armed) throw std::runtime_error("fired while armed");
    log("not armed");
  }
  static void bind(Binder<MonkeyFire>& b) { b.field("arm", &MonkeyFire::arm); }
};
SW_REGISTER_COMPONENT(MonkeyFire);

class MonkeyDecoy : public Component {
 public:
  void onPointerDown() override { log("decoy"); }
  static void bind(Binder<MonkeyDecoy>&) {}
};
SW_REGISTER_COMPONENT(MonkeyDecoy);

// Asks the game to quit.
class MonkeyExit : public Component {
 public:
  void onPointerDown() override { engine().services().quitRequested = true; }
  static void bind(Binder<MonkeyExit>&) {}
};
SW_REGISTER_COMPONENT(MonkeyExit);

// Raises the stored "Level" by 10 a press: the fourth press leaves 1 to 32.
class MonkeyBump : public Component {
 public:
  void onPointerDown() override {
    SettingsStore& s = *engine().services().store;
    s.setInt("Level", s.getInt("Level") + 10);
  }
  static void bind(Binder<MonkeyBump>&) {}
};
SW_REGISTER_COMPONENT(MonkeyBump);

// A wrong value for a moment: only the write itself shows it.
class MonkeyBlip : public Component {
 public:
  void onPointerDown() override {
    engine().services().store->setInt("Level", 99);
    engine().services().store->setInt("Level", 1);
  }
  static void bind(Binder<MonkeyBlip>&) {}
};
SW_REGISTER_COMPONENT(MonkeyBlip);

// 600 objects a press, never removed.
class MonkeySpawn : public Component {
 public:
  void onPointerDown() override {
    for (int i = 0; i < 600; ++i) engine().createObject("Spawned");
    log("spawned");
  }
  static void bind(Binder<MonkeySpawn>&) {}
};
SW_REGISTER_COMPONENT(MonkeySpawn);

namespace headless {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(SW_SOURCE_DIR) / "tests" / "headless" / "fixtures";

struct Game {
  std::vector<std::string> lines;  // its trace
  int liveObjects = 0;
  int storedLevel = 0;
  long long steps = 0;
  ScriptRunner::Outcome outcome = ScriptRunner::Outcome::Finished;
};

// Boots a fresh game in `scene` on the fixture assets, as `--monkey` does.
Monkey::Launcher launcher(const std::string& scene) {
  return [scene](const Trace::Sink& sink, const Monkey::Play& play, std::string& error) {
    ScratchFolder data;
    AppOptions o;
    o.assetRoot = kFixtures;
    o.dataDir = data.path();
    o.firstScene = scene;
    GameApp app(o);
    app.engine().trace().setSink(sink);
    if (!app.boot(error)) return false;
    play(app.engine());
    app.shutdown();
    return true;
  };
}

// Reads `script` back and runs it as `--headless --script` does, on a fresh game.
Game replayScript(const std::string& scene, const std::string& script) {
  ParseError perr;
  const auto parsed = parseScript(script, "repro.txt", ScriptCommands::instance(), perr);
  EXPECT_TRUE(parsed) << perr.line << ": " << perr.message << "\n" << script;
  Game g;
  if (!parsed) return g;
  std::string error;
  const bool booted = launcher(scene)(
      [&](const std::string& l) { g.lines.push_back(l); },
      [&](Engine& e) {
        ScriptRunner runner(e);
        g.outcome = runner.run(*parsed);
        e.forEachObject([&](GameObject&) {
          ++g.liveObjects;
          return true;
        });
        g.storedLevel = e.services().store->getInt("Level");
        g.steps = static_cast<long long>(e.frame());
      },
      error);
  EXPECT_TRUE(booted) << error;
  return g;
}

bool hasLine(const Game& g, const std::string& part) {
  for (const auto& l : g.lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

std::vector<std::string> linesOf(const std::vector<MonkeyEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.insert(out.end(), e.lines.begin(), e.lines.end());
  return out;
}

MonkeyOptions options(uint64_t seed, int events, const std::string& scene) {
  MonkeyOptions o;
  o.seed = seed;
  o.events = events;
  o.firstScene = scene;
  o.stored.push_back({"Level", [](int v) { return v >= 1 && v <= 32; }, "1 to 32"});
  return o;
}

TEST(MonkeyTest, FindsEachPlantedFaultAndShrinksItToAScriptThatReproducesIt) {
  const struct Case {
    std::string scene;
    std::string invariant;
    std::string detail;
    size_t events;  // in the shrunk script; 0: not fixed
    std::function<void(MonkeyOptions&)> tune;
    std::function<bool(const Game&)> shows;  // the fault, seen in the replayed script
  } cases[] = {
      {"MonkeyTrap", "error", "fired while armed", 2, [](MonkeyOptions&) {},
       [](const Game& g) { return hasLine(g, "\"kind\":\"error\"") && hasLine(g, "fired while armed"); }},
      // Here the game quits now and then and starts afresh: the script starts at the last start.
      {"MonkeyQuit", "error", "fired while armed", 2, [](MonkeyOptions&) {},
       [](const Game& g) { return hasLine(g, "fired while armed") && !hasLine(g, "\"kind\":\"quit\""); }},
      {"MonkeyLevel", "stored", "stored \"Level\" is 40, not 1 to 32", 4, [](MonkeyOptions&) {},
       [](const Game& g) { return g.storedLevel == 40; }},
      {"MonkeyBlip", "stored", "stored \"Level\" is 99, not 1 to 32", 1, [](MonkeyOptions&) {},
       [](const Game& g) { return hasLine(g, "\"key\":\"Level\",\"value\":99") && g.storedLevel == 1; }},
      {"MonkeyFlood", "memory", "live objects, more than 1500", 3, [](MonkeyOptions& o) { o.maxObjects = 1500; },
       [](const Game& g) { return g.liveObjects > 1500; }},
      {"MonkeyInert", "stuck", "scene \"MonkeyInert\" gave no reaction", 0, [](MonkeyOptions& o) { o.stuckSeconds = 2; },
       [](const Game& g) {
         for (const auto& l : g.lines)
           if (l.find("\"kind\":\"scene\"") == std::string::npos) return false;
         return g.steps > 2 * 60;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    MonkeyOptions o = options(7, 400, c.scene);
    c.tune(o);
    Monkey monkey(o, launcher(c.scene));
    const MonkeyResult r = monkey.run();
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.failed);
    EXPECT_EQ(r.failure.invariant, c.invariant);
    EXPECT_NE(r.failure.detail.find(c.detail), std::string::npos) << r.failure.detail;
    EXPECT_TRUE(r.reproduced);
    ASSERT_FALSE(r.reproduction.empty());
    EXPECT_LE(r.reproduction.size(), static_cast<size_t>(r.failedAt));
    if (c.events) {
      EXPECT_EQ(r.reproduction.size(), c.events) << monkey.script(r);
    }

    const std::string script = monkey.script(r);
    EXPECT_EQ(script.rfind("# monkey seed 7: event " + std::to_string(r.failedAt) + " of 400 broke \"" + c.invariant + "\"", 0), 0u)
        << script;
    EXPECT_NE(script.find("--scene \"" + c.scene + "\""), std::string::npos) << script;
    const Game g = replayScript(c.scene, script);
    EXPECT_EQ(g.outcome, ScriptRunner::Outcome::Finished) << script;
    EXPECT_TRUE(c.shows(g)) << script;

    // Shrunk means no event can go: without any one of them the fault does not come.
    for (size_t drop = 0; drop < r.reproduction.size() && c.events; ++drop) {
      std::vector<MonkeyEvent> fewer = r.reproduction;
      fewer.erase(fewer.begin() + static_cast<long>(drop));
      int at = 0;
      std::string err;
      EXPECT_NE(monkey.replay(fewer, at, err).signature, r.failure.signature) << "event " << drop << " is not needed";
    }
  }
}

TEST(MonkeyTest, AGameThatQuitsIsStartedAgainAndTheEventsGoOn) {
  MonkeyOptions o = options(7, 300, "MonkeyQuit");
  o.stored.clear();
  const MonkeyResult r = Monkey(o, launcher("MonkeyQuit")).run();
  ASSERT_TRUE(r.failed);  // the trap is found in the end, after some quits
  EXPECT_GT(r.quits, 0);
  EXPECT_LT(r.sessionEvents, r.failedAt);
  EXPECT_EQ(r.played.size(), static_cast<size_t>(r.failedAt));

  // A game that quits as it starts is not started again and again.
  MonkeyOptions at = options(1, 50, "MonkeyTrap");
  at.setup = {"remote a 1"};
  int starts = 0;
  auto quitting = [&](const Trace::Sink& sink, const Monkey::Play& play, std::string& error) {
    ++starts;
    return launcher("MonkeyTrap")(sink, [&](Engine& e) { e.services().quitRequested = true; play(e); }, error);
  };
  const MonkeyResult q = Monkey(at, quitting).run();
  EXPECT_FALSE(q.failed);
  EXPECT_EQ(q.eventsRun, 0);
  EXPECT_EQ(q.quits, 1);
  EXPECT_EQ(starts, 1);
}

TEST(MonkeyTest, AFailureThatDoesNotComeAgainIsPrintedUnshrunkAndSaysSo) {
  // Only the first game started breaks (as resident memory might on a busy machine).
  int starts = 0;
  auto once = [&](const Trace::Sink& sink, const Monkey::Play& play, std::string& error) {
    const bool first = ++starts == 1;
    return launcher("MonkeyTrap")(sink, [&](Engine& e) {
      if (first) e.services().store->setInt("Level", 40);
      play(e);
    }, error);
  };
  Monkey monkey(options(1, 20, "MonkeyTrap"), once);
  const MonkeyResult r = monkey.run();
  ASSERT_TRUE(r.failed);
  EXPECT_FALSE(r.reproduced);
  EXPECT_EQ(r.shrinkRunsUsed, 1);
  EXPECT_NE(monkey.script(r).find("# NOT shrunk: a replay of the 0 events did not break it again\n"), std::string::npos)
      << monkey.script(r);
}

TEST(MonkeyTest, TheTrapNeedsBothPressesInOrder) {
  // The shrunk trap script is the arm press, then the fire press: the planted fault, not an
  // accident of the events around it.
  Monkey monkey(options(7, 400, "MonkeyTrap"), launcher("MonkeyTrap"));
  const MonkeyResult r = monkey.run();
  ASSERT_TRUE(r.failed);
  ASSERT_EQ(r.reproduction.size(), 2u);
  const std::vector<MonkeyEvent> swapped{r.reproduction[1], r.reproduction[0]};
  int at = 0;
  std::string err;
  EXPECT_TRUE(monkey.replay(swapped, at, err).invariant.empty());
  EXPECT_EQ(monkey.replay(r.reproduction, at, err).signature, r.failure.signature);
  EXPECT_EQ(at, 2);
}

TEST(MonkeyTest, SameSeedSameEventsOtherSeedOtherEvents) {
  auto play = [](uint64_t seed) {
    MonkeyOptions o = options(seed, 150, "MonkeyLevel");
    o.stored.clear();  // no failure: every event is played
    return Monkey(o, launcher("MonkeyLevel")).run();
  };
  const MonkeyResult a = play(11), b = play(11), c = play(12);
  ASSERT_FALSE(a.failed) << a.failure.detail;
  EXPECT_EQ(a.eventsRun, 150);
  EXPECT_EQ(linesOf(a.played.events()), linesOf(b.played.events()));
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_NE(linesOf(a.played.events()), linesOf(c.played.events()));

  // Every kind of event comes up in a run of this length, and most aim at a collider.
  std::string all;
  for (const auto& l : linesOf(a.played.events())) all += l + "\n";
  for (const char* kind : {"tap ", "drag ", "rub ", "down ", "back\n", "wait "})
    EXPECT_NE(all.find(kind), std::string::npos) << kind;

  // A failing run shrinks the same way twice.
  Monkey trap(options(3, 400, "MonkeyTrap"), launcher("MonkeyTrap"));
  const MonkeyResult x = trap.run(), y = trap.run();
  ASSERT_TRUE(x.failed);
  EXPECT_EQ(trap.script(x), trap.script(y));
}

TEST(MonkeyTest, StoredRulesHoldWheneverTheValueIsThere) {
  // The setup lines run before the first step, and the values are checked right after them.
  const struct {
    const char* setup;
    bool fails;
  } rows[] = {
      {"pref Other 99", false},      // no rule for it
      {"pref Level 1", false},       {"pref Level 32", false},
      {"pref Level 0", true},        {"pref Level 33", true},
      {"pref Level -5", true},       {"pref Level \"ten\"", true},  // a text where a level belongs
      {"pref Target 18", false},     {"pref Target 5", true},
  };
  for (const auto& row : rows) {
    MonkeyOptions o = options(1, 1, "MonkeyTrap");
    o.stored.push_back({"Target", [](int v) { return v == 2 || v == 18 || v == 32; }, "a rank level"});
    o.setup = {row.setup};
    Monkey monkey(o, launcher("MonkeyTrap"));
    const MonkeyResult r = monkey.run();
    EXPECT_EQ(r.failed, row.fails) << row.setup << ": " << r.failure.detail;
    if (row.fails) {
      EXPECT_EQ(r.failure.invariant, "stored") << row.setup;
      EXPECT_EQ(r.failedAt, 0) << row.setup;
      EXPECT_TRUE(r.reproduction.empty()) << row.setup;
      // The printed script still carries the setup, which is the whole reproduction.
      EXPECT_NE(monkey.script(r).find(std::string("\n") + row.setup + "\n"), std::string::npos);
    }
  }
}

TEST(MonkeyTest, ALevelOutsideItsRangeIsCaughtAtOnceWhenTheRunStarts) {
  // A fault present from the first step needs no event to show.
  MonkeyOptions o = options(5, 50, "MonkeyLevel");
  o.stored = {{"Level", [](int v) { return v < 20; }, "below 20"}};
  o.setup = {"pref Level 19"};
  Monkey monkey(o, launcher("MonkeyLevel"));
  const MonkeyResult r = monkey.run();
  ASSERT_TRUE(r.failed);
  EXPECT_EQ(r.failure.detail, "stored \"Level\" is 29, not below 20");
  EXPECT_EQ(r.reproduction.size(), 1u);  // the one press on "Bump"
}

TEST(MonkeyTest, SetupIsTheWalkthroughsLeadingStateLines) {
  const struct {
    const char* walkthrough;
    std::vector<std::string> setup;
  } rows[] = {
      {"# exit: Last\n# why\nsession stageSelected 3\n  session characterID 0  \nwait 1.2\nsession late 1\n",
       {"session stageSelected 3", "session characterID 0"}},
      {"# exit: A\n\npref Saved_Name \"Ann # B\"\noffline\nremote k 1\ntap X\n",
       {"pref Saved_Name \"Ann # B\"", "offline", "remote k 1"}},
      {"# exit: A\ntap \"Play Button\"\nsession x 1\n", {}},
      {"", {}},
  };
  for (const auto& row : rows) EXPECT_EQ(setupLines(row.walkthrough), row.setup) << row.walkthrough;
}

TEST(MonkeyTest, QuotedWordsReadBackAsTheName) {
  for (const std::string name : {"Play Button", "a\"b", "back\\slash", "tab\there", "#hash", "Root/3/Child"}) {
    std::vector<Token> words;
    std::string error;
    ASSERT_TRUE(tokenizeLine("tap " + Monkey::quote(name), words, error)) << name << ": " << error;
    ASSERT_EQ(words.size(), 2u) << name;
    EXPECT_EQ(words[1].text, name);
    EXPECT_TRUE(words[1].quoted);
  }
}

TEST(MonkeyTest, AnObjectSharingItsNameIsAimedAtByItsPath) {
  // Three objects are named "Decoy": the second and third can only be named by a path, and a
  // tap there must press that one and no other.
  MonkeyOptions o = options(2, 300, "MonkeyTrap");
  Monkey monkey(o, launcher("MonkeyTrap"));
  const MonkeyResult r = monkey.run();
  bool sawPath = false;
  for (const auto& l : linesOf(r.played.events()))
    if (l.find("\"Row/") != std::string::npos) sawPath = true;
  EXPECT_TRUE(sawPath);
  for (const char* path : {"Row/0", "Row/1"}) {
    const Game g = replayScript("MonkeyTrap", std::string("tap \"") + path + "\"\n");
    EXPECT_EQ(g.outcome, ScriptRunner::Outcome::Finished);
    EXPECT_TRUE(hasLine(g, "decoy")) << path;
  }
}

// --- the game binary ----------------------------------------------------------------------

struct BinaryRun {
  int code = -1;
  std::string out, err;
};

BinaryRun game(std::vector<std::string> args, const fs::path& dir) {
  args.insert(args.begin(), SW_GAME_BINARY);
  const testing::ProgramRun run = testing::runProgram(std::move(args), {}, dir);
  EXPECT_TRUE(run.started) << run.err;
  return {run.code, run.out, run.err};
}

TEST(MonkeyTest, TheBinaryPrintsAReproductionThatItsHeadlessModeReplays) {
  testing::TempDir dir("sw-monkey");
  const std::string assets = kFixtures.string();
  // A scene that answers nothing is stuck within the stated 30 s of input.
  const BinaryRun r = game({"--monkey", "--seed", "4", "--events", "2000", "--scene", "MonkeyInert", "--assets", assets}, dir);
  ASSERT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("monkey seed 4: FAILED at event"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("broke \"stuck\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--scene \"MonkeyInert\" --assets \"" + assets + "\" --data-dir"), std::string::npos) << r.out;
  testing::writeFile(dir / "repro.txt", r.out);
  fs::create_directories(dir / "data");
  const BinaryRun again = game({"--headless", "--script", (dir / "repro.txt").string(), "--scene", "MonkeyInert", "--assets",
                          assets, "--data-dir", (dir / "data").string()},
                         dir);
  EXPECT_EQ(again.code, 0) << again.err;
  // Nothing but the scene line: the scene never answered.
  EXPECT_EQ(again.out.find("\"kind\":\"scene\""), again.out.find("\"kind\""));
  EXPECT_EQ(again.out.find("\"kind\"", again.out.find("\"kind\"") + 1), std::string::npos) << again.out;

  // A scene with a button passes, and the summary names what was played.
  const BinaryRun ok = game({"--monkey", "--seed", "4", "--events", "60", "--scene", "Start", "--assets", assets}, dir);
  EXPECT_EQ(ok.code, 0) << ok.err << ok.out;
  EXPECT_TRUE(ok.out.empty()) << ok.out;
  EXPECT_EQ(ok.err.rfind("monkey seed 4: 60 events, ", 0), 0u) << ok.err;
}

TEST(MonkeyTest, TheBinaryRefusesOptionsThatDoNotGoWithTheMonkey) {
  testing::TempDir dir("sw-monkey");
  const std::string assets = kFixtures.string();
  const std::vector<std::string> rows[] = {
      {"--seed", "3", "--headless", "--script", "x.txt"},
      {"--events", "3"},
      {"--monkey", "--walkthrough"},
      {"--monkey", "--headless", "--script", "x.txt"},
      {"--monkey", "--data-dir", "/tmp"},
      {"--monkey", "--events", "0"},
      {"--monkey", "--events", "-4"},
      {"--monkey", "--seed", "x"},
      {"--monkey", "--scene", "NoSuchScene"},
  };
  for (std::vector<std::string> args : rows) {
    args.insert(args.end(), {"--assets", assets});
    const BinaryRun r = game(args, dir);
    EXPECT_EQ(r.code, 2) << args[0] << " " << args[1] << ": " << r.err;
  }
}

}  // namespace
}  // namespace headless
}  // namespace sw

namespace sw::headless {
namespace {

// The played events come back exactly, in order, and the list can grow after being read.
TEST(MonkeyEventLog, EventsComeBackAsAdded) {
  EventLog log;
  EXPECT_TRUE(log.events().empty());
  std::vector<MonkeyEvent> added;
  for (int i = 0; i < 5000; ++i) {
    MonkeyEvent e;
    if (i % 3 == 0) e.lines = {"tap " + std::to_string(i * 0.25) + " -1.5"};
    else if (i % 3 == 1) e.lines = {"down 1 2", "move 3 " + std::to_string(i), "up"};
    else e.lines = {"type \"a \\\"b\\\" # c\"", ""};
    added.push_back(e);
    log.add(e);
    if (i == 10) {
      const auto early = log.events();
      ASSERT_EQ(early.size(), 11u);
      EXPECT_EQ(early.back().lines, added.back().lines);
    }
  }
  const auto back = log.events();
  ASSERT_EQ(back.size(), added.size());
  for (size_t i = 0; i < added.size(); ++i) ASSERT_EQ(back[i].lines, added[i].lines) << i;
  EXPECT_LT(log.bytes(), 1u << 20) << "kept deflated";
  log.clear();
  EXPECT_TRUE(log.events().empty());
  log.add(added[0]);
  EXPECT_EQ(log.events().at(0).lines, added[0].lines);
}

}  // namespace
}  // namespace sw::headless
