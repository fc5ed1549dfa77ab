// Pictures of a scripted run: `shot NAME` draws the game with the window's scene renderer off
// screen, at the size and orientation asked for; without a pictures folder the command is
// nothing at all, and the trace is the same either way.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/headless/ScriptCommands.h"
#include "platform/headless/ScriptParser.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/headless/Shots.h"
#include "platform/sdl/SceneRenderer.h"

namespace sw::sdl {
namespace {

namespace fs = std::filesystem;
using sw::testing::Image;
using sw::testing::Projector;
using sw::testing::Rgb;

struct GameRun {
  int code = -1;
  std::string trace;   // standard output
  std::string errors;  // standard error
};

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path tourScript() { return sw::testing::fixtureAssets().parent_path() / "scripts" / "tour.txt"; }

// The game binary on the fixture assets, headless, from `dir` (so stray files would land there).
GameRun runGame(const fs::path& dir, const fs::path& script, const std::string& more) {
  const fs::path suppressions = sw::testing::fixtureAssets().parent_path() / "lsan-system-libraries.supp";
  const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  const std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "
                              "LSAN_OPTIONS=suppressions='" + suppressions.string() + "' '" SW_GAME_BINARY
                              "' --headless --assets '" + sw::testing::fixtureAssets().string() +
                              "' --scene Fixture --data-dir '" + (dir / "data").string() + "' --script '" +
                              script.string() + "' " + more + " >'" + out.string() + "' 2>'" + err.string() + "'";
  GameRun r;
  const int status = std::system(command.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.trace = readAll(out);
  r.errors = readAll(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

std::vector<std::string> pngsIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().extension() == ".png") names.push_back(fs::relative(e.path(), dir).string());
  std::sort(names.begin(), names.end());
  return names;
}

Rgb barOf(Rgb background) {
  uint8_t bar[3];
  barColour(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, bar);
  return {bar[0], bar[1], bar[2]};
}

const Rgb kRed{255, 0, 0}, kBackground{48, 96, 192};

// Landscape and portrait: the fixture scene has a portrait layout and fills a tall picture;
// the landscape-only scene after it is letterboxed in one, its far corners still showing.
TEST(ScriptShots, EachShotShowsTheGameAtThatPointOfTheScript) {
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{640, 360}, Case{360, 640}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    sw::testing::TempDir dir("sw_shots");
    dir.keepIfFailed();
    const fs::path shots = dir / "pictures";
    const GameRun r = runGame(dir, tourScript(),
                          "--shots '" + shots.string() + "' --width " + std::to_string(c.w) + " --height " + std::to_string(c.h));
    ASSERT_EQ(r.code, 0) << r.errors << r.trace;
    EXPECT_EQ(pngsIn(dir), (std::vector<std::string>{"pictures/start.png", "pictures/wide.png"}));

    const Image start(shots / "start.png");
    ASSERT_TRUE(start.ok());
    EXPECT_EQ(start.width(), c.w);
    EXPECT_EQ(start.height(), c.h);
    const Projector fixture{fitViewport(c.w, c.h, true)};
    EXPECT_EQ(fixture.vp.portrait, c.h > c.w);
    EXPECT_TRUE(sw::testing::near(start.at(fixture.x(-1.9f), fixture.y(3)), kRed)) << start.at(fixture.x(-1.9f), fixture.y(3));
    EXPECT_TRUE(sw::testing::near(start.at(fixture.x(0), fixture.y(4.5f)), kBackground));

    const Image wide(shots / "wide.png");
    ASSERT_TRUE(wide.ok());
    const Projector landscape{fitViewport(c.w, c.h, false)};
    ASSERT_FALSE(landscape.vp.portrait);
    for (const float x : {-8.0f, 8.0f}) {
      const float y = x < 0 ? 4.2f : -4.2f;
      EXPECT_TRUE(sw::testing::near(wide.at(landscape.x(x), landscape.y(y)), kRed)) << "corner " << x;
    }
    // Taken after the scene change: the fixture's red square is gone.
    EXPECT_TRUE(sw::testing::near(wide.at(landscape.x(-1.9f), landscape.y(3)), kBackground));
    if (c.h > c.w) {
      EXPECT_TRUE(sw::testing::near(wide.at(c.w / 2, landscape.vp.y - 3), barOf(kBackground))) << "bar above";
      EXPECT_TRUE(sw::testing::near(wide.at(c.w / 2, landscape.vp.y + landscape.vp.h + 3), barOf(kBackground)))
          << "bar below";
    }
  }
}

// Shot points cost nothing in a run without pictures, and drawing them changes nothing the
// game does: the same trace from the script without its shot lines, with no pictures, and
// with pictures at the headless screen's size.
TEST(ScriptShots, ShotPointsLeaveTheTraceAsItIs) {
  sw::testing::TempDir dir("sw_shots_trace");
  dir.keepIfFailed();
  std::string plain;
  {
    std::istringstream in(readAll(tourScript()));
    for (std::string line; std::getline(in, line);)
      if (line.rfind("shot ", 0) != 0) plain += line + "\n";
  }
  const fs::path plainScript = dir / "plain.txt";
  std::ofstream(plainScript) << plain;
  ASSERT_EQ(plain.find("shot "), std::string::npos) << "the script without its shot lines";

  const GameRun without = runGame(dir, plainScript, "");
  ASSERT_EQ(without.code, 0) << without.errors;
  ASSERT_NE(without.trace.find("\"kind\":\"state\""), std::string::npos) << without.trace;
  const GameRun ignored = runGame(dir, tourScript(), "");
  EXPECT_EQ(ignored.code, 0) << ignored.errors;
  EXPECT_EQ(ignored.trace, without.trace);
  EXPECT_EQ(pngsIn(dir), std::vector<std::string>{}) << "no pictures without --shots";

  const GameRun drawn = runGame(dir, tourScript(), "--shots shots --shots-every 0.25");
  EXPECT_EQ(drawn.code, 0) << drawn.errors;
  EXPECT_EQ(drawn.trace, without.trace);
  // Steady pictures at steps 15 and 30 of the half-second wait, the named ones where the script says.
  EXPECT_EQ(pngsIn(dir), (std::vector<std::string>{"shots/frame-000015.png", "shots/frame-000030.png",
                                                   "shots/start.png", "shots/wide.png"}));
}

TEST(ScriptShots, BadNamesAndOptionsAreRefused) {
  struct Case {
    const char* script;
    const char* options;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"shot sub/escape\n", "--shots shots", 2, "a picture name has only"},
      {"shot ../escape\n", "--shots shots", 2, "cannot start with '.'"},
      {"shot .hidden\n", "", 2, "cannot start with '.'"},
      {"shot\n", "", 2, "takes one picture name"},
      {"shot a b\n", "", 2, "takes one picture name"},
      {"shot again\nwait 0.1\nshot again\n", "--shots shots", 1, "already taken"},
      {"wait 0.1\n", "--shots-every 1", 2, "--shots-every goes with --shots"},
      {"wait 0.1\n", "--shots shots --shots-every 0", 2, "positive number of seconds"},
      {"wait 0.1\n", "--shots shots --screenshot x.png", 2, "are for the window"},
      {"wait 0.1\n", "--width 300", 2, "are for the window"},
      {"wait 0.1\n", "--shots blocker/inside", 2, "cannot make the pictures folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " with " + c.options);
    sw::testing::TempDir dir("sw_shots_bad");
    std::ofstream(dir / "blocker") << "a file where a folder would go";
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << c.script;
    const GameRun r = runGame(dir, script, c.options);
    EXPECT_EQ(r.code, c.code) << r.errors << r.trace;
    EXPECT_NE((r.errors + r.trace).find(c.says), std::string::npos) << r.errors << r.trace;
  }
}

// The runner's side, with a stand-in for the pictures: the screen is set before every step,
// the steady pictures are offered after every step, and a picture that cannot be written
// ends the script on its line.
class RecordingShots : public headless::Shots {
 public:
  void beforeStep(Engine& engine) override { calls.push_back("before " + std::to_string(engine.frame())); }
  bool afterStep(Engine& engine, std::string&) override {
    calls.push_back("after " + std::to_string(engine.frame()));
    return true;
  }
  bool take(Engine&, const std::string& name, std::string& error) override {
    calls.push_back("take " + name);
    if (name == "refused") error = "the disk is full";
    return name != "refused";
  }
  std::vector<std::string> calls;
};

TEST(ScriptShots, TheRunnerCallsThePicturesAroundEveryStep) {
  headless::ParseError perr;
  const auto script = headless::parseScript("frames 2\nshot one\nshot refused\nframes 1\n", "test",
                                            headless::ScriptCommands::instance(), perr);
  ASSERT_TRUE(script) << perr.message;
  Engine engine;
  std::vector<std::string> errors;
  engine.trace().setSink([&errors](const std::string& line) {
    if (line.find("\"kind\":\"error\"") != std::string::npos) errors.push_back(line);
  });
  RecordingShots shots;
  headless::ScriptRunner runner(engine);
  runner.setShots(&shots);
  EXPECT_EQ(runner.run(*script), headless::ScriptRunner::Outcome::Failed);
  EXPECT_EQ(shots.calls, (std::vector<std::string>{"before 0", "after 1", "before 1", "after 2", "take one", "take refused"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("script line 3: the disk is full"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace sw::sdl
