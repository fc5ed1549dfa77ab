// Downloads in headless runs: they arrive at steps fixed by the settings or the script,
// whatever the speed of the network, so the same script gives the same trace.
#include "platform/net/NetClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "../support/LoopbackServer.h"
#include "platform/headless/ScriptParser.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/net/HttpClient.h"
#include "platform/services/GameConfig.h"

namespace sw {
namespace {

using testing::LoopbackServer;
using Answer = LoopbackServer::Answer;

// Asks for every address at once when called, then notes each outcome in order.
class NetClockProbe : public Component {
 public:
  // Filled by runScript before the script starts; Collect asks for these in this order and logs
  // the outcomes in the same order.
  std::vector<std::string> urls;

  void Fetch() { startCoroutine("Collect"); }
  Routine Collect() {
    std::vector<std::shared_ptr<Download>> all;
    // Every request goes out before the first co_await below, so the downloads overlap; awaiting
    // inside this loop would ask for them one after another.
    for (const auto& u : urls) all.push_back(engine().services().http->get(u, Download::Kind::Document));
    for (auto& d : all) {
      // Waits in the order of the urls, so the log keeps that order even if a later download is
      // ready first.
      co_await d->wait();
      log("arrived " + (d->ok() ? d->text() : "failed: " + d->error()));
      d->release();
    }
  }
  static void bind(Binder<NetClockProbe>& b) {
    // The script's "call probe Fetch" and startCoroutine("Collect") use these names as text, so a
    // renamed method needs its string changed too.
    b.method("Fetch", &NetClockProbe::Fetch);
    b.routine("Collect", &NetClockProbe::Collect);
  }
};
SW_REGISTER_COMPONENT(NetClockProbe);

struct HeadlessRun {
  headless::ScriptRunner::Outcome outcome;
  std::vector<std::string> lines;
};

// One headless run of `script` in a fresh game with `settings`.
HeadlessRun runScript(const std::string& script, const std::vector<std::string>& urls, const char* settings = "{}") {
  Engine engine;
  GameConfig config;
  // Settings with an unusable latency must load as well: the complaint about the value is looked
  // for in the trace, not here.
  EXPECT_TRUE(config.loadText(settings, "settings.json", {})) << config.error();
  engine.services().config = &config;
  HeadlessRun run;
  // Set before the HttpClient is built, so that lines it writes from its construction on are kept
  // too.
  engine.trace().setSink([&](const std::string& line) { run.lines.push_back(line); });
  auto http = std::make_unique<HttpClient>(engine);
  engine.services().http = http.get();
  auto& probe = testing::add<NetClockProbe>(engine, engine.createObject("probe"));
  probe.urls = urls;
  headless::ParseError error;
  const auto parsed = headless::parseScript(script, "net.txt", headless::ScriptCommands::instance(), error);
  EXPECT_TRUE(parsed) << error.line << ": " << error.message;
  headless::ScriptRunner runner(engine);
  // A script that does not parse counts as Failed, so a test that asserts Finished stops there
  // instead of comparing an empty trace.
  run.outcome = parsed ? runner.run(*parsed) : headless::ScriptRunner::Outcome::Failed;
  // The services let go of the client before it is destroyed, so no dangling pointer is left
  // there, and both happen while the engine it was built with still lives.
  engine.services().http = nullptr;
  http.reset();
  return run;
}

// The lines of one kind whose text holds `part`, as "frame: line".
std::vector<uint64_t> framesOf(const HeadlessRun& run, const std::string& part) {
  std::vector<uint64_t> frames;
  for (const auto& l : run.lines) {
    // Searches the raw JSON text of the line, so quotes and backslashes in `part` must be written
    // as JSON escapes them. A match gives one entry, repeats included, so a test sees both when
    // and how often a line came.
    if (l.find(part) == std::string::npos) continue;
    frames.push_back(nlohmann::json::parse(l).at("frame").get<uint64_t>());
  }
  return frames;
}

TEST(NetClockTest, TheSameScriptGivesTheSameTraceOnAFastAndASlowServer) {
  LoopbackServer server;
  std::vector<std::string> urls;
  for (int i = 0; i < 5; ++i) urls.push_back(server.url("/doc" + std::to_string(i) + ".json"));
  const std::string script = "call probe Fetch\nwait 2\n";
  std::vector<HeadlessRun> runs;
  // The first run is the reference, compared with itself; a second run without a stall shows that
  // two equal runs agree before the longest stall is tried.
  for (int stallMs : {0, 150, 0, 300}) {
    SCOPED_TRACE(stallMs);
    for (int i = 0; i < 5; ++i) {
      Answer a{200, "[" + std::to_string(i) + "]"};
      a.stallMs = stallMs;
      server.set("/doc" + std::to_string(i) + ".json", a);
    }
    runs.push_back(runScript(script, urls));
    ASSERT_EQ(runs.back().outcome, headless::ScriptRunner::Outcome::Finished);
    EXPECT_EQ(runs.back().lines, runs.front().lines) << "byte-identical whatever the server's speed";
  }
  const HeadlessRun& r = runs.front();
  // Four at once; the fifth takes the first one's place when that one is handed over.
  EXPECT_EQ(framesOf(r, "\"what\":\"get\""), (std::vector<uint64_t>{0, 0, 0, 0, 0}));
  // The default latency is 30 steps. Four downloads asked for at step 0 are due at step 30; the
  // fifth gets a place only then, so it is due at 30 + 30 = 60, although its "get" line stands at
  // step 0.
  EXPECT_EQ(framesOf(r, "\"what\":\"done\""), (std::vector<uint64_t>{30, 30, 30, 30, 60}));
  EXPECT_EQ(framesOf(r, "arrived ["), (std::vector<uint64_t>{30, 30, 30, 30, 60}));
}

TEST(NetClockTest, TheLatencyComesFromTheSettingsOrTheScript) {
  LoopbackServer server;
  server.set("/a.json", {200, "[1]"});
  server.set("/gone.json", {404, "no"});
  struct Case {
    const char* name;
    const char* settings;
    std::string script;
    std::string url;
    // The step of the asking plus the latency: "started later" asks at step 7 with a latency of 1
    // and so arrives at 8.
    uint64_t arrives;
    const char* logged;  // a log line the run must write, or ""
  };
  // The script's latency wins over the one in the settings (3 over 12), and an unusable setting
  // leaves the default of 30 and writes one log line.
  const Case cases[] = {
      {"default", "{}", "call probe Fetch\nwait 1\n", "/a.json", 30, ""},
      {"settings", R"({"net": {"latencySteps": 12}})", "call probe Fetch\nwait 1\n", "/a.json", 12, ""},
      {"script", R"({"net": {"latencySteps": 12}})", "net latency 3\ncall probe Fetch\nwait 1\n", "/a.json", 3, ""},
      {"started later", "{}", "frames 7\nnet latency 1\ncall probe Fetch\nwait 1\n", "/a.json", 8, ""},
      {"a failure too", "{}", "call probe Fetch\nwait 1\n", "/gone.json", 30, ""},
      {"unusable setting", R"({"net": {"latencySteps": 0.5}})", "call probe Fetch\nwait 1\n", "/a.json", 30,
       "net.latencySteps: 0.5 is not a whole number of steps"},
      {"text setting", R"({"net": {"latencySteps": "9"}})", "call probe Fetch\nwait 1\n", "/a.json", 30,
       "\"9\\\" is not a number; 30 used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeadlessRun r = runScript(c.script, {server.url(c.url)}, c.settings);
    ASSERT_EQ(r.outcome, headless::ScriptRunner::Outcome::Finished);
    // The probe writes "arrived" before a failure as well, so this also finds the 404 case.
    EXPECT_EQ(framesOf(r, "\"text\":\"arrived"), std::vector<uint64_t>{c.arrives});
    if (*c.logged) {
      EXPECT_EQ(framesOf(r, c.logged).size(), 1u) << "one log line for the unusable value";
    }
  }
}

TEST(NetClockTest, ADownloadThatDoesNotComeInTimeEndsTheRunClearly) {
  LoopbackServer server;
  Answer slow{200, "[]"};
  // Far longer than the 0.2 s of "net wait", so the answer cannot be there when step 30 needs it.
  slow.stallMs = 3000;
  server.set("/slow.json", slow);
  const HeadlessRun r = runScript("net wait 0.2\ncall probe Fetch\nwait 1\nwait 1\n", {server.url("/slow.json")});
  EXPECT_EQ(r.outcome, headless::ScriptRunner::Outcome::Failed);
  ASSERT_FALSE(r.lines.empty());
  const auto last = nlohmann::json::parse(r.lines.back());
  EXPECT_EQ(last["kind"], "error");
  EXPECT_EQ(last["frame"], 30) << "the step it was due in";
  EXPECT_EQ(last["line"], 3);
  const std::string text = last["text"];
  EXPECT_NE(text.find("the download of " + server.url("/slow.json") + " was due at step 30 and had not arrived after 0.2 s"),
            std::string::npos)
      << text;
  EXPECT_TRUE(framesOf(r, "\"text\":\"arrived").empty());
}

TEST(NetClockTest, BadNetCommandsAreRefusedWhenTheScriptIsRead) {
  // Values just outside the limits and wrong forms: steps must be whole numbers from 1, with
  // 216000 the last accepted for decode, while the wait may be a fraction but not 0, negative or
  // 3601. A quoted "3" is text, not a number.
  const char* bad[] = {"net latency 0", "net latency 1.5", "net decode 216001", "net wait 0", "net wait 3601",
                       "net speed 3",   "net latency",     "net latency \"3\"", "net wait -1"};
  for (const char* line : bad) {
    headless::ParseError error;
    EXPECT_FALSE(headless::parseScript(line, "s.txt", headless::ScriptCommands::instance(), error)) << line;
  }
  headless::ParseError error;
  EXPECT_TRUE(headless::parseScript("net latency 1\nnet decode 216000\nnet wait 0.5\n", "s.txt",
                                    headless::ScriptCommands::instance(), error))
      << error.message;
}

}  // namespace
}  // namespace sw
