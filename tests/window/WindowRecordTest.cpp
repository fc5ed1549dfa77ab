// Recording a window session: SDL events through the real window loop, written as a script,
// played again headless on a fresh data folder. The replay must give the game's trace line for
// line and leave the same stored settings; the script's pieces (quoted text, world points)
// must read back exactly as they were written. The command line's --record is checked too.
#include <gtest/gtest.h>


#include <SDL.h>

#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/Files.h"
#include "../support/RunGame.h"
#include "../support/TempDir.h"
#include "VirtualDisplay.h"
#include "WindowTestSupport.h"
#include "app/GameApp.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/headless/ScriptParser.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/services/SettingsStore.h"
#include "platform/sdl/SessionRecorder.h"
#include "app/WindowLoop.h"
#include "platform/sdl/SdlWindow.h"

namespace sw::sdl {
namespace {

namespace fs = std::filesystem;
using Stored = std::map<std::string, SettingsStore::Value>;

// A stored text the script must carry through quotes, escapes and a line break.
constexpr const char* kAwkward = "say \"hi\" \\ then\ttab\nnext line # not a comment";

AppOptions optionsFor(const fs::path& dir, const fs::path& data) {
  AppOptions o;
  o.assetRoot = fs::path(SW_SOURCE_DIR) / "assets";
  o.dataDir = data;
  o.configFile = dir / "settings.json";
  return o;
}

/// The game's own trace lines: the window's log lines (its frames, sound device, screenshot,
/// the recording itself) are not part of the game, nor are the replay's writes of the
/// settings the session started from (`pref` lines before the first step, keys in `setup`).
std::vector<std::string> gameLines(const std::vector<std::string>& lines, const std::map<std::string, std::string>& setup = {}) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    const auto j = nlohmann::json::parse(line);
    if (j.value("kind", "") == "pref" && j.value("frame", -1) == 0 && setup.count(j.value("key", ""))) continue;
    if (j.value("kind", "") == "log") {
      const std::string text = j.value("text", "");
      if (text.rfind("window:", 0) == 0 || text.rfind("sound:", 0) == 0) continue;
    }
    out.push_back(line);
  }
  return out;
}

/// SDL events put on the queue at given steps, as a player's mouse and keys would.
struct Player {
  Engine& engine;
  std::multimap<uint64_t, std::function<void()>> due;

  SDL_Point pixel(Vec3 world) const {
    const Camera* cam = Camera::main(engine);
    const float k = 900.0f / (2 * cam->halfHeight());
    return {static_cast<int>(800 + (world.x - cam->gameObject().position().x) * k),
            static_cast<int>(450 - (world.y - cam->gameObject().position().y) * k)};
  }
  void button(Uint32 type, Vec3 world) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    const SDL_Point p = pixel(world);
    e.button.x = p.x;
    e.button.y = p.y;
    SDL_PushEvent(&e);
  }
  void motion(Vec3 world) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    const SDL_Point p = pixel(world);
    e.motion.x = p.x;
    e.motion.y = p.y;
    SDL_PushEvent(&e);
  }
  void key(uint64_t frame, SDL_Scancode code) {
    due.emplace(frame, [code] {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.state = SDL_PRESSED;
      e.key.keysym.scancode = code;
      SDL_PushEvent(&e);
    });
  }
  void text(uint64_t frame, const char* typed) {
    due.emplace(frame, [typed] {
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      SDL_strlcpy(e.text.text, typed, sizeof e.text.text);
      SDL_PushEvent(&e);
    });
  }
  void click(uint64_t frame, std::string name) {
    due.emplace(frame, [this, name] {
      GameObject* o = engine.find(name);
      if (!o) {
        ADD_FAILURE() << "nothing named " << name << " to click at step " << engine.frame();
        return;
      }
      const Vec3 at = o->position();
      button(SDL_MOUSEBUTTONDOWN, at);
      due.emplace(engine.frame() + 2, [this, at] { button(SDL_MOUSEBUTTONUP, at); });
    });
  }
  /// Down and up in the same display frame, as a quick touch gives them.
  void quickTap(uint64_t frame, std::string name) {
    due.emplace(frame, [this, name] {
      GameObject* o = engine.find(name);
      if (!o) {
        ADD_FAILURE() << "nothing named " << name << " to tap at step " << engine.frame();
        return;
      }
      button(SDL_MOUSEBUTTONDOWN, o->position());
      button(SDL_MOUSEBUTTONUP, o->position());
    });
  }
  /// Down at `from`; three moves in one frame, so they reach the loop together; up later.
  void drag(uint64_t frame, Vec3 from, Vec3 to) {
    due.emplace(frame, [this, from] { button(SDL_MOUSEBUTTONDOWN, from); });
    due.emplace(frame + 1, [this, from, to] {
      for (int i = 1; i <= 3; ++i) motion(from + (to - from) * (static_cast<float>(i) / 3));
    });
    due.emplace(frame + 5, [this, to] { button(SDL_MOUSEBUTTONUP, to); });
  }
  void tick() {
    while (!due.empty() && due.begin()->first <= engine.frame()) {
      auto f = due.begin()->second;
      due.erase(due.begin());
      f();
    }
  }
};

/// Logic steps a script runs (its own commands only: no tap, drag or wait in a recording).
int stepsOf(const headless::Script& script) {
  int steps = 0;
  for (const headless::Command& c : script.commands) {
    if (c.word == "frames") steps += *headless::parseInt(c.args[0].text);
    else if (c.word != "pref" && c.word != "type") ++steps;  // those two act between steps
  }
  return steps;
}

Stored storedOf(GameApp& app) {
  const SettingsStore* store = app.engine().services().store;
  return store ? store->all() : Stored{};
}

TEST(WindowRecord, ARecordedSessionReplaysHeadlessToTheSameTraceAndSettings) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto& display = sw::testing::VirtualDisplay::instance();
  if (!display.ready()) GTEST_SKIP() << "no X server for the window: " << display.reason();
  sw::testing::TempDir dir("sw_window_record");
  dir.keepIfFailed();
  sw::testing::writeFile(dir / "settings.json", R"({"packageId": "org.sunnyward.game"})");

  // The player's data folder already holds settings from an earlier session.
  {
    GameApp earlier(optionsFor(dir, dir / "played"));
    std::string error;
    ASSERT_TRUE(earlier.boot(error)) << error;
    earlier.engine().services().store->setString("Saved_Name", "Zoe");
    earlier.engine().services().store->setString("RecordTestNote", kAwkward);
    earlier.shutdown();
  }

  const fs::path recording = dir / "session.txt";
  std::vector<std::string> windowTrace;
  Stored windowStored;
  {
    GameApp app(optionsFor(dir, dir / "played"));
    Engine& engine = app.engine();
    engine.trace().setSink([&windowTrace](const std::string& line) { windowTrace.push_back(line); });
    Player player{engine, {}};
    engine.addFrameHook([&player] { player.tick(); });
    player.key(10, SDL_SCANCODE_ESCAPE);  // the exit pop-up
    player.key(20, SDL_SCANCODE_ESCAPE);  // and closed again
    player.click(30, "Avatar");
    player.click(50, "NameField");
    player.text(70, "Mx");
    player.key(72, SDL_SCANCODE_BACKSPACE);
    player.text(74, "ia");
    player.click(90, "SaveButton");
    player.drag(120, {-6, -3, 0}, {-3, -2.5f, 0});
    player.quickTap(140, "MusicOnButton");
    player.quickTap(155, "MusicOffButton");

    WindowConfig config;
    config.screenshot = (dir / "shot.png").string();
    config.screenshotAt = 3;  // 180 steps: every event has landed by then
    config.record = recording;
    WindowHooks hooks;
    hooks.boot = [&app](std::string& error) { return app.boot(error); };
    hooks.shutdown = [&app, &windowStored] {
      windowStored = storedOf(app);
      app.shutdown();
    };
    ASSERT_EQ(runWindowLoop(makeSdlWindow(engine), engine, config, hooks), 0);
  }
  ASSERT_EQ(std::get<std::string>(windowStored.at("Saved_Name")), "Mia") << "the typing reached the game";

  // The recording is a script the runner takes, in the order the player acted.
  headless::ParseError perr;
  const auto script = headless::parseScript(sw::testing::readFile(recording), "session.txt",
                                            headless::ScriptCommands::instance(), perr);
  ASSERT_TRUE(script) << perr.line << ": " << perr.message << "\n" << sw::testing::readFile(recording);
  std::vector<std::string> words;
  std::map<std::string, std::string> prefs;
  std::vector<std::string> typed;
  for (const headless::Command& c : script->commands) {
    if (c.word == "pref") prefs[c.args[0].text] = c.args[1].text;
    if (c.word == "type") typed.push_back(c.args[0].text);
    if (c.word != "frames" && c.word != "pref" && c.word != "move") words.push_back(c.word);
  }
  EXPECT_EQ(prefs["Saved_Name"], "Zoe");
  EXPECT_EQ(prefs["RecordTestNote"], kAwkward);
  EXPECT_EQ(typed, (std::vector<std::string>{"Mx", "\b", "ia"}));
  const std::vector<std::string> expected = {"scene", "back", "back", "down", "up",   "down", "up",
                                             "type",  "type", "type", "down", "up",   "down", "up",
                                             "down",  "up",   "down", "up"};
  EXPECT_EQ(words, expected);
  // The drag's three moves came in one frame: the game (and the script) sees where they
  // ended, once, between its down and its up.
  std::vector<std::pair<std::string, std::string>> movesInDrags;
  std::string held;  // the word before, `frames` skipped
  for (const headless::Command& c : script->commands) {
    if (c.word == "frames") continue;
    if (c.word == "move" && (held == "down" || held == "move")) movesInDrags.emplace_back(c.args[0].text, c.args[1].text);
    held = c.word;
  }
  ASSERT_EQ(movesInDrags.size(), 1u);
  EXPECT_NEAR(*headless::parseNumber(movesInDrags[0].first), -3, 0.02);
  EXPECT_NEAR(*headless::parseNumber(movesInDrags[0].second), -2.5, 0.02);
  EXPECT_EQ(stepsOf(*script), 180) << "every step of the session is in the script once";

  // Played again on a fresh data folder, as `--headless --script` does.
  std::vector<std::string> replayTrace;
  Stored replayStored;
  {
    GameApp app(optionsFor(dir, dir / "fresh"));
    app.engine().trace().setSink([&replayTrace](const std::string& line) { replayTrace.push_back(line); });
    std::string error;
    ASSERT_TRUE(app.boot(error)) << error;
    headless::ScriptRunner runner(app.engine());
    EXPECT_EQ(runner.run(*script), headless::ScriptRunner::Outcome::Finished);
    replayStored = storedOf(app);
    app.shutdown();
  }
  const auto window = gameLines(windowTrace);
  const auto replay = gameLines(replayTrace, prefs);
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(replay, window);
  EXPECT_EQ(replayStored, windowStored);
}

// The script's own pieces: what the recorder writes must be read back unchanged.
TEST(WindowRecord, QuotedTextReadsBackExactly) {
  const std::vector<std::string> cases = {"", "plain", "two words", "say \"hi\"", "back\\slash", "a\nb",
                                          "tab\there", "\b", "# no comment", "ünïcødé ✓", "trailing \\"};
  for (const std::string& text : cases) {
    std::vector<headless::Token> words;
    std::string error;
    ASSERT_TRUE(headless::tokenizeLine("type " + SessionRecorder::quote(text), words, error)) << text << ": " << error;
    ASSERT_EQ(words.size(), 2u) << text;
    EXPECT_TRUE(words[1].quoted);
    EXPECT_EQ(words[1].text, text);
  }
}

TEST(WindowRecord, WorldCoordinatesReadBackAsTheSameFloat) {
  const std::vector<float> cases = {0.0f, -0.0f, 0.1f, -3.3333333f, 1e-7f, 123456.79f, 7.999999f, -999999.94f,
                                    16777217.0f, 2.5e-38f};
  for (const float v : cases) {
    const std::string text = SessionRecorder::coordinate(v);
    const auto back = headless::parseNumber(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(static_cast<float>(*back), v) << text;
  }
}

struct GameRun {
  int code = -1;
  std::string output;  // standard output and error
};

// The game binary run as a person would start it from a shell, with no sound device and the
// leak checker's list of system libraries.
GameRun runGame(const std::string& environment, const std::string& arguments) {
  sw::testing::TempDir scratch("sw_window_run");
  const fs::path suppressions = sw::testing::fixtureAssets().parent_path() / "lsan-system-libraries.supp";
  const auto r = sw::testing::runCommandLine(SW_GAME_BINARY, environment, arguments, scratch.path(),
                                             {"SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=suppressions=" + suppressions.string()});
  return {r.code, r.output};
}

// The command line's --record: the window writes the file, the headless mode plays it.
TEST(WindowRecord, TheCommandLineRecordsAndTheHeadlessModeReplays) {
  const auto& display = sw::testing::VirtualDisplay::instance();
  if (!display.ready()) GTEST_SKIP() << "no X server for the window: " << display.reason();
  sw::testing::TempDir dir("sw_window_record_binary");
  dir.keepIfFailed();
  const std::string common = "--assets '" + sw::testing::fixtureAssets().string() + "' --scene Fixture";
  const fs::path file = dir / "session.txt";
  const GameRun played = runGame("", common + " --data-dir '" + (dir / "played").string() + "' --record '" + file.string() +
                                     "' --width 480 --height 640 --screenshot '" + (dir / "shot.png").string() +
                                     "' --at 0.5");
  ASSERT_EQ(played.code, 0) << played.output;
  const std::string text = sw::testing::readFile(file);
  EXPECT_NE(text.find("\nscene \"Fixture\"\n"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n') << "whole lines only";
  // A window of another size is noted: the replay runs at the headless size.
  const GameViewport vp = fitViewport(480, 640);
  EXPECT_NE(text.find("# game area " + std::to_string(vp.w) + " x " + std::to_string(vp.h) + " pixels\n"),
            std::string::npos)
      << text;
  const GameRun replay = runGame("", common + " --data-dir '" + (dir / "fresh").string() + "' --headless --script '" +
                                     file.string() + "'");
  ASSERT_EQ(replay.code, 0) << replay.output;
  EXPECT_NE(replay.output.find(R"("frame":1,"kind":"scene","name":"Fixture")"), std::string::npos) << replay.output;
  headless::ParseError perr;
  const auto script = headless::parseScript(text, "session.txt", headless::ScriptCommands::instance(), perr);
  ASSERT_TRUE(script) << perr.line << ": " << perr.message;
  EXPECT_EQ(stepsOf(*script), 30) << "the session's steps up to 0.5 s\n" << text;
}

TEST(WindowRecord, TheCommandLineRefusesWhatCannotBeRecorded) {
  struct Case {
    const char* arguments;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"--headless --script session.txt --record out.txt", 2, "--record is for the window"},
      {"--walkthrough --record out.txt", 2, "--record is for the window"},
      {"--monkey --record out.txt", 2, "--record is for the window"},
      {"--record ''", 2, "--record needs a file name"},
      // Refused before the window opens, so this needs no display.
      {"--data-dir /nonexistent-unused --record /nonexistent-folder/out.txt", 1, "cannot write the recording"},
  };
  for (const Case& c : cases) {
    const GameRun r = runGame("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", c.arguments);
    EXPECT_EQ(r.code, c.code) << c.arguments << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << "\n" << r.output;
  }
}

}  // namespace
}  // namespace sw::sdl
