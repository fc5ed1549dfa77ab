// The game binary's headless modes as a user runs them: exit codes, the trace on standard
// output, the data folder, and the walkthroughs. Scenes come from the fixture asset folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/Files.h"
#include "../support/RunGame.h"
#include "../support/TempDir.h"
#include "platform/headless/Walkthrough.h"
#include "platform/services/SettingsStore.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kFixtures = fs::path(SW_SOURCE_DIR) / "tests" / "headless" / "fixtures";

// What one run of the game left behind: its exit code, the trace from standard output with one
// JSON object on each line, and the messages from standard error.
struct GameRun {
  int code = -1;
  std::string out;
  std::string err;
  // Parsing throws on a line that is not JSON, so stray text on standard output fails the test
  // that asks for the lines.
  std::vector<json> lines() const {
    std::vector<json> v;
    std::istringstream in(out);
    std::string l;
    while (std::getline(in, l)) v.push_back(json::parse(l));
    return v;
  }
  // Keeps the order of the trace. The lines are parsed afresh on each call, so moving the matches
  // out of that temporary list does no harm. A line without a kind compares as null and is left
  // out.
  std::vector<json> ofKind(const std::string& kind) const {
    std::vector<json> v;
    for (json& j : lines())
      if (j["kind"] == kind) v.push_back(std::move(j));
    return v;
  }
};

using testing::readFile;
using testing::writeFile;

class BinaryTest : public ::testing::Test {
 protected:

  // The folder is empty only the first time a test uses a name. Asking again for the same name
  // gives the existing folder with its contents.
  fs::path freshDir(const std::string& name) {
    const fs::path d = dir_ / name;
    fs::create_directories(d);
    return d;
  }

  // Runs the game with `args`; standard input comes from `input`.
  GameRun game(std::vector<std::string> args, const std::string& input = "") {
    // Standard input is always a file, so a game that reads it reaches the end at once when no
    // input was given, instead of waiting on a terminal.
    const fs::path in = dir_ / "stdin";
    writeFile(in, input);
    args.insert(args.begin(), SW_GAME_BINARY);
    const testing::ProgramRun run = testing::runProgram(std::move(args), {}, dir_, in);
    // An ASSERT would return without a value, which this function cannot do, so a failed start is
    // recorded and the result is still handed back.
    EXPECT_TRUE(run.started) << run.err;
    GameRun r;
    r.code = run.code;
    r.out = run.out;
    r.err = run.err;
    return r;
  }

  // A headless run of `script` on the fixture assets with its own data folder.
  GameRun script(const std::string& text, const fs::path& data, std::vector<std::string> extra = {}) {
    // Each call overwrites the same file, so a test that runs several scripts must not count on an
    // earlier one still being there.
    const fs::path file = dir_ / "script.txt";
    writeFile(file, text);
    std::vector<std::string> args = {"--headless", "--script", file.string(), "--assets", kFixtures.string(),
                                     "--data-dir", data.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return game(args);
  }

  testing::TempDir dir_{"sw-binary"};
};

// Code 0 means every command worked, 1 that a command failed while the script ran, and 2 that the
// run never got going because of its flags, script, settings or scene. So "tap Nobody" ends in 1,
// while the misspelt "tapp" is caught when the script is read and ends in 2.
TEST_F(BinaryTest, ExitCodesSayHowTheRunEnded) {
  const std::string fixtures = kFixtures.string();
  const std::string data = freshDir("data").string();
  // Depends on an object named Panel, so the same script passes in the starting scene and fails in
  // Second.
  writeFile(dir_ / "ok.txt", "frames 2\ndump Panel\n");
  writeFile(dir_ / "fails.txt", "frames 2\ntap Nobody\nframes 1\n");
  writeFile(dir_ / "typo.txt", "frames 2\ntapp Panel\n");
  // Cut off after the colon, so the file exists but cannot be parsed. The row with none.json
  // covers the other failure, a file that is not there.
  writeFile(dir_ / "bad.json", "{ \"packageId\": ");
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* stderrHas;
  };
  const std::vector<std::string> base = {"--assets", fixtures, "--data-dir", data};
  // Takes its list by value and appends the common flags to that copy, so base stays as it is for
  // the next row. The last two rows do without it, as their flags are refused on their own.
  auto with = [&](std::vector<std::string> a) {
    a.insert(a.end(), base.begin(), base.end());
    return a;
  };
  const Case cases[] = {
      {with({"--headless", "--script", (dir_ / "ok.txt").string()}), 0, ""},
      {with({"--headless", "--script", (dir_ / "ok.txt").string(), "--scene", "Second"}), 1, ""},  // no Panel there
      {with({"--headless", "--script", (dir_ / "ok.txt").string(), "--scene", "0"}), 0, ""},
      {with({"--headless", "--script", (dir_ / "fails.txt").string()}), 1, ""},
      {with({"--headless", "--script", (dir_ / "typo.txt").string()}), 2, "typo.txt:2: unknown command \"tapp\""},
      {with({"--headless", "--script", (dir_ / "missing.txt").string()}), 2, "cannot read script"},
      {with({"--headless", "--script", dir_.path().string()}), 2, "cannot read script"},
      {with({"--headless"}), 2, "--headless needs --script"},
      {with({"--script", (dir_ / "ok.txt").string()}), 2, "--script goes with --headless"},
      {with({"--headless", "--script", (dir_ / "ok.txt").string(), "--scene", "Nowhere"}), 2, "could not be loaded"},
      {with({"--headless", "--script", (dir_ / "ok.txt").string(), "--config", (dir_ / "bad.json").string()}), 2,
       "settings:"},
      {with({"--headless", "--script", (dir_ / "ok.txt").string(), "--config", (dir_ / "none.json").string()}), 2,
       "no file"},
      {with({"--headless", "--script", (dir_ / "ok.txt").string(), "--width", "10"}), 2, "for the window"},
      {with({"--walkthrough", "--only", "X", "--headless", "--script", "x"}), 2, "separate modes"},
      {{"--only", "Start"}, 2, "--only goes with --walkthrough"},
      {{"--no-such-flag"}, 2, ""},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    const GameRun r = game(c.args);
    EXPECT_EQ(r.code, c.code) << joined << "\n" << r.err;
    EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << joined << "\n" << r.err;
  }
}

TEST_F(BinaryTest, AFailedCommandWritesItsLineAndNothingAfterIt) {
  const GameRun r = script("frames 2\n# a comment\ntap Nobody\nprefs\n", freshDir("d"));
  EXPECT_EQ(r.code, 1);
  const auto errors = r.ofKind("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["line"], 3);
  EXPECT_EQ(errors[0]["text"], "script line 3: no active object named \"Nobody\"");
  EXPECT_EQ(errors[0]["command"], "tap Nobody");
  EXPECT_TRUE(r.ofKind("prefs").empty());
  EXPECT_EQ(r.lines().back()["kind"], "error");
}

TEST_F(BinaryTest, ScriptFromStandardInput) {
  const GameRun r = game({"--headless", "--script", "-", "--assets", kFixtures.string(), "--data-dir",
                          freshDir("d").string()},
                         "frames 3\ndump Title\n");
  EXPECT_EQ(r.code, 0) << r.err;
  const auto states = r.ofKind("state");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]["text"], "Sunny");
  // Three frames of a sixtieth of a second make 3 / 60 = 0.05 seconds of game time.
  EXPECT_EQ(states[0]["frame"], 3);
  EXPECT_EQ(states[0]["t"], 0.05);
}

TEST_F(BinaryTest, EveryLineHasTimeFrameAndKindFirst) {
  const GameRun r = script("tap \"Play Button\"\nwait 0.25\nprefs\n", freshDir("d"));
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream in(r.out);
  std::string l;
  int n = 0;
  while (std::getline(in, l)) {
    ++n;
    // Works on the raw text, because a parsed object no longer shows the order of its keys or how
    // many decimals a number was written with.
    EXPECT_EQ(l.rfind("{\"t\":", 0), 0u) << l;
    const size_t t = l.find(",\"frame\":"), k = l.find(",\"kind\":");
    EXPECT_NE(t, std::string::npos) << l;
    EXPECT_GT(k, t) << l;
    // Three decimals, always.
    const std::string time = l.substr(5, t - 5);
    // The point and three digits make four characters: for "0.250" the size is 5 and the point is
    // at 1, which leaves 4.
    EXPECT_EQ(time.size() - time.find('.'), 4u) << l;
  }
  // Without this, a run that wrote nothing would pass, since the loop would check no lines.
  EXPECT_GE(n, 3);
}

TEST_F(BinaryTest, SameScriptAndDataGiveTheSameBytes) {
  // Goes through many kinds of command, so that a value taken from the clock or from an unstable
  // order has many places to show up as a difference.
  const std::string text =
      "dump Panel\n"
      "tap \"Play Button\"\n"
      "pref LevelAchieved 4\n"
      "pref Saved_Name \"Zoë\"\n"
      "down -3 -2\n"
      "dump \"Play Button\"\n"
      "up\n"
      "wait 0.7\n"
      "drag Panel to \"Play Button\" frames 7\n"
      "rub Panel over \"Play Button\" frames 9\n"
      "remote EnableCustomCp true\n"
      "offline\n"
      "back\n"
      "scene Second\n"
      "dump Marker\n"
      "prefs\n";
  // Each run gets an empty data folder of its own. With a shared one, the second run would start
  // with the settings the first had stored.
  const GameRun a = script(text, freshDir("a"));
  const GameRun b = script(text, freshDir("b"));
  ASSERT_EQ(a.code, 0) << a.err << a.out;
  EXPECT_EQ(b.code, 0);
  // Two nearly empty traces would also be equal, so the size shows there was something to compare.
  EXPECT_GT(a.out.size(), 500u);
  EXPECT_EQ(a.out, b.out);
  // No data folder path in the trace, or it could not be the same for two folders.
  EXPECT_EQ(a.out.find(dir_.path().string()), std::string::npos);
}

TEST_F(BinaryTest, DumpShowsTransformPictureTextAndComponents) {
  // Shows the ways to name a target: by name, by child index below a name (Panel/1/0 is the first
  // child of Panel's second child), and by component type with @, which here finds Panel.
  const GameRun r = script("dump Panel\ndump Panel/0\ndump Panel/1/0\ndump @SpriteRenderer\ndump Tag\n", freshDir("d"));
  ASSERT_EQ(r.code, 0) << r.err;
  const auto s = r.ofKind("state");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0]["target"], "Panel");
  EXPECT_EQ(s[0]["active"], true);
  EXPECT_EQ(s[0]["activeInHierarchy"], true);
  // The extra parentheses are needed because the preprocessor would otherwise take the commas
  // inside the braces as separators between macro arguments.
  EXPECT_EQ(s[0]["position"], (json{1.0, 2.0, 0.0}));
  EXPECT_EQ(s[0]["localPosition"], (json{1.0, 2.0, 0.0}));
  EXPECT_EQ(s[0]["scale"], (json{2.0, 2.0, 1.0}));
  EXPECT_EQ(s[0]["rotation"], 30.0);
  EXPECT_EQ(s[0]["alpha"], 0.5);
  EXPECT_EQ(s[0]["sprite"], "popup_frame");
  EXPECT_EQ(s[0]["text"], nullptr);
  // A list of pairs that each begin with a string becomes a JSON object, so this compares names
  // with their enabled states. A disabled component is still listed, with false.
  EXPECT_EQ(s[0]["components"], (json{{"SpriteRenderer", true}, {"BoxCollider", true}, {"MeshRenderer", false}}));
  // The label sits 0.5 to the right of the panel in its rotated, scaled frame.
  EXPECT_EQ(s[1]["name"], "Label");
  EXPECT_EQ(s[1]["text"], "Hi there");
  EXPECT_EQ(s[1]["localPosition"], (json{0.5, 0.0, 0.0}));
  // The local offset 0.5 times the panel's scale 2 is a distance of 1. Turned by 30 degrees it
  // becomes about (0.866, 0.5), and added to the panel at (1, 2) it gives (1.866, 2.5).
  EXPECT_NEAR(s[1]["position"][0].get<double>(), 1 + std::cos(30 * 3.14159265 / 180), 1e-5);
  EXPECT_NEAR(s[1]["position"][1].get<double>(), 2 + std::sin(30 * 3.14159265 / 180), 1e-5);
  // World rotation includes the panel's 30 degrees, while the label itself is not turned against
  // its parent.
  EXPECT_EQ(s[1]["rotation"], 30.0);
  EXPECT_EQ(s[1]["localRotation"], 0.0);
  EXPECT_EQ(s[2]["name"], "Deep");
  // Deep is switched on itself but lies under an inactive parent, so the two flags differ. A path
  // by index still reaches it.
  EXPECT_EQ(s[2]["active"], true);
  EXPECT_EQ(s[2]["activeInHierarchy"], false);
  EXPECT_EQ(s[3]["name"], "Panel");
  EXPECT_EQ(s[4]["sprite"], "star");  // from the prefab
  EXPECT_EQ(s[4]["position"], (json{5.0, -3.0, 0.0}));
}

TEST_F(BinaryTest, TapPressesAButtonOnItsCollider) {
  // The button plays its click sound on a tap and shrinks while held.
  const GameRun r = script("down -3 -2\ndump \"Play Button\"\nup\ndump \"Play Button\"\ntap \"Play Button\"\n",
                           freshDir("d"));
  ASSERT_EQ(r.code, 0) << r.err;
  const auto s = r.ofKind("state");
  ASSERT_EQ(s.size(), 2u);
  // Dumped between down and up, so this is the held size; the second dump shows the size restored
  // after the release.
  EXPECT_EQ(s[0]["scale"], (json{0.5, 0.5, 0.5}));
  EXPECT_EQ(s[1]["scale"], (json{1.0, 1.0, 1.0}));
  const auto sounds = r.ofKind("sound");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["object"], "Play Button");
  EXPECT_EQ(sounds[0]["clip"], "click");
  // The numbers fit one frame for each press and release and none for a dump: down is 1, up is 2,
  // and the tap takes 3 and 4. Both sounds therefore fall on the release.
  EXPECT_EQ(sounds[0]["frame"], 2);
  EXPECT_EQ(sounds[1]["frame"], 4);
}

TEST_F(BinaryTest, StoredSettingsOutliveTheRun) {
  const fs::path data = freshDir("d");
  GameRun r = script("pref LevelAchieved 3\npref Saved_Name \"Anna\"\n", data);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto prefLines = r.ofKind("pref");
  ASSERT_EQ(prefLines.size(), 2u);
  // Each stored value is traced as it is written and keeps its type: the level is a JSON number
  // and the name a string without the quotes of the script.
  EXPECT_EQ(prefLines[0]["key"], "LevelAchieved");
  EXPECT_EQ(prefLines[0]["value"], 3);
  EXPECT_EQ(prefLines[1]["value"], "Anna");
  EXPECT_TRUE(fs::exists(data / "settings.db"));
  EXPECT_TRUE(fs::exists(data / "analytics.jsonl"));

  // A second process on the same data folder, so the values can only come from what the first one
  // left on disk.
  r = script("prefs\n", data);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto prefs = r.ofKind("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  // Compares the whole store, so a key that the game added on its own would fail here too.
  EXPECT_EQ(prefs[0]["values"], (json{{"LevelAchieved", 3}, {"Saved_Name", "Anna"}}));
  EXPECT_TRUE(r.ofKind("pref").empty());  // reading writes nothing
}

TEST_F(BinaryTest, SettingsFileIsReadAndRemoteSettingsFollowIt) {
  writeFile(dir_ / "cfg" / "remote.json", "{\"Ad_Scene_Menu\": 2}");
  // Standard JSON has no comments, so the clean exit shows that the settings reader accepts them.
  // The remote settings are named by a relative path and lie in the same folder as this file.
  writeFile(dir_ / "cfg" / "settings.json", "// comments are fine\n{\"packageId\": \"com.example.game\", \"remoteSettingsFile\": \"remote.json\"}");
  const GameRun r = script("frames 1\n", freshDir("d"), {"--config", (dir_ / "cfg" / "settings.json").string()});
  EXPECT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_TRUE(r.ofKind("error").empty()) << r.out;

  // A remote settings file that is missing is logged, not fatal.
  writeFile(dir_ / "cfg2" / "settings.json", "{\"remoteSettingsFile\": \"absent.json\"}");
  const GameRun r2 = script("frames 1\n", freshDir("d2"), {"--config", (dir_ / "cfg2" / "settings.json").string()});
  EXPECT_EQ(r2.code, 0) << r2.err;
  EXPECT_FALSE(r2.ofKind("log").empty());
}

TEST_F(BinaryTest, ListComponentsNamesTheBuiltIns) {
  const GameRun r = game({"--list-components"});
  EXPECT_EQ(r.code, 0);
  // The line break in each name ties the match to the end of a line, so a longer name that merely
  // begins with "Camera" does not count.
  for (const char* c : {"BoxCollider\n", "Camera\n", "SpriteRenderer\n", "TextMesh\n"})
    EXPECT_NE(r.out.find(c), std::string::npos) << c;
  EXPECT_EQ(r.out.find("HeadlessProbe"), std::string::npos);  // test components stay in the tests
}

// --- walkthroughs ---------------------------------------------------------------------------

class WalkthroughTest : public BinaryTest {
 protected:
  // Works on a copy of the scenes and prefabs, because the tests add walkthroughs to the asset
  // folder and must not change the source tree.
  void SetUp() override {
    BinaryTest::SetUp();
    assets_ = dir_ / "assets";
    fs::create_directories(assets_);
    fs::copy(kFixtures / "scenes", assets_ / "scenes", fs::copy_options::recursive);
    fs::copy(kFixtures / "prefabs", assets_ / "prefabs", fs::copy_options::recursive);
  }
  // No data folder is passed unless the caller adds one through extra.
  GameRun walk(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--walkthrough", "--assets", assets_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return game(args);
  }
  fs::path assets_;
};

TEST_F(WalkthroughTest, NoWalkthroughsIsNotAFailure) {
  const GameRun r = walk();
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("no walkthroughs"), std::string::npos) << r.err;
}

TEST_F(WalkthroughTest, EachMustEndInTheSceneItNames) {
  // The file name gives the scene to start in, and the exit line gives the scene the run has to
  // end in. This one gets there by its last command.
  writeFile(assets_ / "walkthroughs" / "Start.txt", "# exit: Second\n# starts in Start\ntap \"Play Button\"\nscene Second\n");
  // Never leaves Second but promises Start, so it is the one meant to fail.
  writeFile(assets_ / "walkthroughs" / "Second.txt", "# exit: Start\nframes 2\n");
  writeFile(assets_ / "walkthroughs" / "NoCamera.txt", "# exit: NoCamera\nframes 1\n");  // outside the build order
  GameRun r = walk();
  EXPECT_EQ(r.code, 1) << r.err;
  const size_t start = r.err.find("walkthrough Start: ok, ended in \"Second\"");
  const size_t second = r.err.find("walkthrough Second: FAILED: ended in \"Second\", not in \"Start\"");
  const size_t extra = r.err.find("walkthrough NoCamera: ok");
  EXPECT_NE(start, std::string::npos) << r.err;
  EXPECT_NE(second, std::string::npos) << r.err;
  EXPECT_NE(extra, std::string::npos) << r.err;
  // Offsets in the report stand for the order of the runs: scenes of the build come first, in
  // build order, and the one outside it comes last.
  EXPECT_LT(start, second);  // build order
  EXPECT_LT(second, extra);
  EXPECT_NE(r.err.find("walkthroughs: 2 passed, 1 failed"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
  // The games run in this process unless asked otherwise; child processes report the same.
  const GameRun isolated = walk({"--isolated"});
  EXPECT_EQ(isolated.code, r.code);
  // The whole report has to match, so it may hold nothing that differs between the two ways of
  // running, such as a process number or a duration.
  EXPECT_EQ(isolated.err, r.err);

  // Leaves out the failing Second, so the same folder now gives 0. An unknown name, below, is a
  // usage error with code 2 and not a failed walkthrough.
  r = walk({"--only", "Start"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("Second:"), std::string::npos);
  r = walk({"--only", "Nowhere"});
  EXPECT_EQ(r.code, 2);
}

TEST_F(WalkthroughTest, FailuresSayWhy) {
  struct Case {
    const char* script;
    const char* why;
  };
  const Case cases[] = {
      {"frames 1\n", "names no exit scene"},
      {"# exit: Start\ntap Nobody\n", "script line 2: no active object named \"Nobody\""},
      {"# exit: Start\ntapp\n", "could not start"},
      {"# exit: Start\n# data: sometimes\nframes 1\n", "shared or fresh"},
      {"# exit: Start\n# config: ../settings\nframes 1\n", "by plain name"},
      {"# exit: Start\n# config: absent\nframes 1\n", "could not start"},
  };
  for (const Case& c : cases) {
    writeFile(assets_ / "walkthroughs" / "Start.txt", c.script);
    const GameRun r = walk();
    EXPECT_EQ(r.code, 1) << c.script;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << c.script << "\n" << r.err;
  }
}

TEST_F(WalkthroughTest, DataIsFreshUnlessShared) {
  const fs::path data = freshDir("shared");
  // Only this walkthrough asks for the shared folder. The other has no data line and so shows the
  // default, although both run under the same --data-dir.
  writeFile(assets_ / "walkthroughs" / "Start.txt", "# exit: Start\n# data: shared\npref LevelAchieved 5\n");
  writeFile(assets_ / "walkthroughs" / "Second.txt", "# exit: Second\npref Saved_Name \"fresh\"\n");
  const GameRun r = walk({"--data-dir", data.string()});
  EXPECT_EQ(r.code, 0) << r.err;
  SettingsStore store(data / "settings.db", {});
  EXPECT_EQ(store.getInt("LevelAchieved"), 5);
  EXPECT_FALSE(store.hasKey("Saved_Name"));  // the fresh walkthrough wrote elsewhere
}

TEST_F(WalkthroughTest, AConfigLineGivesThatWalkthroughItsOwnSettings) {
  // The config line gives the bare name, and the file is looked up as
  // walkthroughs/config/named.json below the assets.
  writeFile(assets_ / "walkthroughs" / "config" / "named.json", R"({"packageId": "com.example.walk"})");
  writeFile(assets_ / "walkthroughs" / "Start.txt", "# exit: Start\n# config: named\nframes 1\n");
  headless::WalkthroughOptions o;
  o.binary = SW_GAME_BINARY;
  o.assetRoot = assets_;
  const headless::WalkthroughResult r = headless::runWalkthrough(o, "Start", freshDir("c"));
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_EQ(headless::readWalkthroughHeader("# exit: Start\n# config: named\n").config, "named");
  // The header ends at the first line that is not a comment, so the config line after "frames 1"
  // is an ordinary comment and sets nothing.
  EXPECT_TRUE(headless::readWalkthroughHeader("# exit: Start\nframes 1\n# config: late\n").config.empty());
}

TEST_F(WalkthroughTest, ARunThatDoesNotEndIsStopped) {
  std::string text = "# exit: Start\n";
  // Headless time is not tied to the clock, so the script must be long in steps: 200 waits of 3600
  // seconds are 720,000 seconds, at 60 steps each.
  for (int i = 0; i < 200; ++i) text += "wait 3600\n";  // 43 million steps
  writeFile(assets_ / "walkthroughs" / "Start.txt", text);
  headless::WalkthroughOptions o;
  o.binary = SW_GAME_BINARY;
  o.assetRoot = assets_;
  // Real seconds, unlike the game time in the script. It has to be long enough for the game to
  // start and write its first lines, which the last check relies on.
  o.timeoutSeconds = 1;
  const headless::WalkthroughResult r = headless::runWalkthrough(o, "Start", freshDir("d"));
  EXPECT_FALSE(r.passed);
  // The run was stopped before it could end by itself, so there is no exit code to report and -1
  // stands in its place.
  EXPECT_EQ(r.exitCode, -1);
  EXPECT_NE(r.message.find("still running after 1 s"), std::string::npos) << r.message;
  EXPECT_EQ(r.endedIn, "Start");  // what it wrote before it was stopped was read
}

}  // namespace
}  // namespace sw
