// The game binary's window mode end to end: the command line reaches the window runner, the
// fixture scene boots from its asset folder and the screenshot is written, the log lines go
// to the data folder's log (and with --verbose to the terminal too); without a display the
// binary says so in one line and fails.
#include <gtest/gtest.h>

#include <utility>
#include <vector>


#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/RunGame.h"
#include "VirtualDisplay.h"
#include "WindowTestSupport.h"

namespace sw::sdl {
namespace {

namespace fs = std::filesystem;

// What one run of the game gave; code stays -1 if the command could not be started or did not exit
// normally.
struct Result {
  int code = -1;
  std::string output;  // standard output and error
};

// A missing file reads as an empty string, so a search for a log line then ends in a plain test
// failure and not in an exception.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game binary run as a person would start it from a shell.
Result runGame(const std::string& environment, const std::string& arguments) {
  sw::testing::TempDir scratch("sw_window_run");
  const auto r = sw::testing::runCommandLine(SW_GAME_BINARY, environment, arguments, scratch.path());
  return {r.code, r.output};
}

// No sound device, and the sanitizers told of the system libraries' own leaks (X, D-Bus).
std::string windowEnvironment() {
  const fs::path suppressions = sw::testing::fixtureAssets().parent_path() / "lsan-system-libraries.supp";
  return "SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions='" + suppressions.string() + "'";
}

TEST(WindowBinary, WritesAScreenshotOfTheSceneItBootsInto) {
  const auto& display = sw::testing::VirtualDisplay::instance();
  if (!display.ready()) GTEST_SKIP() << "no X server for the window: " << display.reason();
  sw::testing::TempDir dir("sw_window_binary");
  dir.keepIfFailed();
  const fs::path png = dir / "shot.png";
  // Under the leak checker the game is told the same system-library exceptions as the tests.
  const std::string environment = windowEnvironment();
  const std::string arguments = "--assets '" + sw::testing::fixtureAssets().string() + "' --scene Fixture --data-dir '" +
                                (dir / "data").string() + "' --width 480 --height 640 --screenshot '" + png.string() +
                                "' --at 0.1";
  const Result r = runGame(environment, arguments);
  ASSERT_EQ(r.code, 0) << r.output;
  const sw::testing::Image img(png);
  ASSERT_TRUE(img.ok()) << r.output;
  EXPECT_EQ(img.width(), 480);
  EXPECT_EQ(img.height(), 640);
  const sw::testing::Projector at{fitViewport(480, 640)};
  EXPECT_TRUE(sw::testing::near(img.at(at.x(-1.9f), at.y(3)), {255, 0, 0})) << img.at(at.x(-1.9f), at.y(3));
  // The log lines go to the data folder's log, not to the person playing's terminal.
  EXPECT_EQ(r.output.find("first frame"), std::string::npos) << r.output;
  EXPECT_NE(readText(dir / "data" / "sunnyward.log").find("log: window: first frame"), std::string::npos)
      << "the window's start-up line is in the log file";
}

TEST(WindowBinary, VerboseAlsoPrintsTheLogAndTheLastRunsLogIsKept) {
  const auto& display = sw::testing::VirtualDisplay::instance();
  if (!display.ready()) GTEST_SKIP() << "no X server for the window: " << display.reason();
  sw::testing::TempDir dir("sw_window_verbose");
  dir.keepIfFailed();
  const std::string environment = windowEnvironment();
  const std::string arguments = "--assets '" + sw::testing::fixtureAssets().string() + "' --scene Fixture --data-dir '" +
                                (dir / "data").string() + "' --width 480 --height 640 --screenshot '" +
                                (dir / "shot.png").string() + "' --at 0.1";
  ASSERT_EQ(runGame(environment, arguments).code, 0);
  const std::string first = readText(dir / "data" / "sunnyward.log");
  const Result r = runGame(environment, arguments + " --verbose");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("log: window: first frame"), std::string::npos) << r.output;
  EXPECT_NE(readText(dir / "data" / "sunnyward.log").find("log: window: first frame"), std::string::npos);
  EXPECT_EQ(readText(dir / "data" / "sunnyward.previous.log"), first) << "the last run's log is kept once";
}

// A scene without a portrait layout is shown whole in a tall window: 16:9 with bars above and
// below, its far corners on screen.
TEST(WindowBinary, ALandscapeSceneIsLetterboxedInATallWindow) {
  const auto& display = sw::testing::VirtualDisplay::instance();
  if (!display.ready()) GTEST_SKIP() << "no X server for the window: " << display.reason();
  sw::testing::TempDir dir("sw_window_letterbox");
  dir.keepIfFailed();
  const fs::path png = dir / "shot.png";
  const std::string environment = windowEnvironment();
  const std::string arguments = "--assets '" + sw::testing::fixtureAssets().string() + "' --scene Wide --data-dir '" +
                                (dir / "data").string() + "' --width 450 --height 800 --screenshot '" + png.string() +
                                "' --at 0.1";
  const Result r = runGame(environment, arguments);
  ASSERT_EQ(r.code, 0) << r.output;
  const sw::testing::Image img(png);
  ASSERT_TRUE(img.ok()) << r.output;
  const GameViewport vp = fitViewport(450, 800, false);
  ASSERT_FALSE(vp.portrait);
  const sw::testing::Projector at{vp};
  EXPECT_TRUE(sw::testing::near(img.at(at.x(-8), at.y(4.2f)), {255, 0, 0})) << img.at(at.x(-8), at.y(4.2f));
  EXPECT_TRUE(sw::testing::near(img.at(at.x(8), at.y(-4.2f)), {255, 0, 0})) << img.at(at.x(8), at.y(-4.2f));
  const sw::testing::Rgb background{48, 96, 192}, bar{22, 43, 86};
  EXPECT_TRUE(sw::testing::near(img.at(225, vp.y - 3), bar)) << "bar above";
  EXPECT_TRUE(sw::testing::near(img.at(225, vp.y + vp.h + 3), bar)) << "bar below";
  EXPECT_TRUE(sw::testing::near(img.at(225, 400), background)) << "the game area in the middle";
}

TEST(WindowBinary, ATallWindowShowsAPhoneTurningBelowALandscapeScene) {
  const auto& display = sw::testing::VirtualDisplay::instance();
  if (!display.ready()) GTEST_SKIP() << "no X server for the window: " << display.reason();
  sw::testing::TempDir dir("sw_window_turn");
  dir.keepIfFailed();
  const std::string environment = windowEnvironment();
  // The shipped menu, whose art has the picture.
  for (const auto& [w, h] : {std::pair{450, 800}, std::pair{500, 1000}}) {
    const fs::path png = dir / ("shot-" + std::to_string(w) + ".png");
    const Result r = runGame(environment, "--data-dir '" + (dir / "data").string() + "' --width " + std::to_string(w) +
                                              " --height " + std::to_string(h) + " --screenshot '" + png.string() +
                                              "' --at 0.1");
    ASSERT_EQ(r.code, 0) << r.output;
    const sw::testing::Image img(png);
    ASSERT_TRUE(img.ok()) << r.output;
    const GameViewport vp = fitViewport(w, h, false);
    const int below = vp.y + vp.h + (h - vp.y - vp.h) / 2;
    EXPECT_FALSE(sw::testing::near(img.at(w / 2, below), img.at(w / 2, vp.y / 2)))
        << "the bar below shows the picture, the bar above stays plain";
    EXPECT_TRUE(sw::testing::near(img.at(w / 2, vp.y + vp.h + 3), img.at(w / 2, vp.y / 2)))
        << "the picture keeps off the game's edge";
  }
}

// Frames drawn in part after the first leave the bar as it was: the picture in it does not
// build up over itself (its soft edges would darken frame by frame).
TEST(WindowBinary, ThePhoneTurningLooksTheSameAfterManyFrames) {
  const auto& display = sw::testing::VirtualDisplay::instance();
  if (!display.ready()) GTEST_SKIP() << "no X server for the window: " << display.reason();
  sw::testing::TempDir dir("sw_window_turn_frames");
  dir.keepIfFailed();
  const std::string environment = windowEnvironment();
  const int w = 450, h = 800;
  std::vector<fs::path> pngs;
  for (const char* at : {"0.1", "4"}) {
    pngs.push_back(dir / (std::string("shot-") + at + ".png"));
    const Result r = runGame(environment, "--data-dir '" + (dir / "data").string() + "' --width " + std::to_string(w) +
                                              " --height " + std::to_string(h) + " --screenshot '" + pngs.back().string() +
                                              "' --at " + at);
    ASSERT_EQ(r.code, 0) << r.output;
  }
  const sw::testing::Image first(pngs[0]), later(pngs[1]);
  ASSERT_TRUE(first.ok() && later.ok());
  const GameViewport vp = fitViewport(w, h, false);
  int differ = 0;
  for (int y = vp.y + vp.h + 2; y < h; y += 3)
    for (int x = 0; x < w; x += 3) differ += !sw::testing::near(first.at(x, y), later.at(x, y));
  EXPECT_EQ(differ, 0) << "pixels of the bar below changed between 0.1 s and 4 s";
}

// The script's pictures show the same picture in the same place as the window.
TEST(WindowBinary, ScriptPicturesOfATallScreenShowThePhoneTurningToo) {
  const auto& display = sw::testing::VirtualDisplay::instance();
  if (!display.ready()) GTEST_SKIP() << "no X server for the pictures: " << display.reason();
  sw::testing::TempDir dir("sw_shots_turn");
  dir.keepIfFailed();
  const fs::path script = dir / "menu.txt";
  std::ofstream(script) << "wait 0.1\nshot menu\n";
  const int w = 450, h = 800;
  const Result r = runGame("SDL_AUDIODRIVER=dummy", "--headless --script '" + script.string() + "' --data-dir '" +
                                                       (dir / "data").string() + "' --shots '" + dir.path().string() +
                                                       "' --width " + std::to_string(w) + " --height " + std::to_string(h));
  ASSERT_EQ(r.code, 0) << r.output;
  const sw::testing::Image img(dir / "menu.png");
  ASSERT_TRUE(img.ok()) << r.output;
  const GameViewport vp = fitViewport(w, h, false);
  const int below = vp.y + vp.h + (h - vp.y - vp.h) / 2;
  EXPECT_FALSE(sw::testing::near(img.at(w / 2, below), img.at(w / 2, vp.y / 2)))
      << "the bar below shows the picture, the bar above stays plain";
}

TEST(WindowBinary, WithoutADisplayItSaysSoInOneLine) {
  // DISPLAY must be removed here because an earlier test's VirtualDisplay may have set it in this
  // process, and children inherit it. Naming x11 keeps SDL from choosing a driver that needs no
  // display.
  const Result r = runGame("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "--data-dir /nonexistent-unused");
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("--headless --script FILE"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--walkthrough"), std::string::npos) << r.output;
  // Both streams are in the output, so one stray log or warning line would fail this.
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

}  // namespace
}  // namespace sw::sdl
