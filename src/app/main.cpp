// The command line: the window (no mode flag), a headless script run, the walkthroughs, or
// the monkey. Exit codes: 0 done, 1 a script command, a walkthrough or a monkey check
// failed, 2 bad arguments, an unreadable script or a game that could not start.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/GameApp.h"
#include "app/WindowLibrary.h"
#include "app/WindowRunner.h"
#include "platform/window/WindowBackend.h"
#include "platform/core/Engine.h"
#include "platform/headless/Monkey.h"
#include "platform/headless/ScriptParser.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/headless/Shots.h"
#include "platform/headless/Walkthrough.h"
#include "session/AvatarandLevelScript.h"

namespace {

namespace fs = std::filesystem;
using sw::headless::ScriptCommands;
using sw::headless::ScriptRunner;

constexpr int kBadArguments = 2;

// A broken rule of which flags go together, as CLI11 says it ("--only requires --walkthrough",
// "--monkey excludes --data-dir"), in the words the game has always used.
std::string explain(const std::string& rule) {
  // The parts are cut out by position: " requires " is ten characters long, so "--only requires
  // --walkthrough" is found at 6 and the partner starts at 16. The result reads "--only goes with
  // --walkthrough".
  const auto at = rule.find(" requires ");
  if (at != std::string::npos) {
    const std::string flag = rule.substr(0, at), partner = rule.substr(at + 10);
    if (flag == "--headless") return "--headless needs --script FILE";
    return flag + " goes with " + partner;
  }
  const auto ex = rule.find(" excludes ");
  // A rule with neither word in it goes back as CLI11 wrote it, so an unexpected message is still
  // shown.
  if (ex == std::string::npos) return rule;
  const std::string a = rule.substr(0, ex), b = rule.substr(ex + 10);
  // An exclusion holds both ways and CLI11 may name either flag first, so the pair is compared in
  // both orders.
  auto either = [&](const char* x, const char* y) { return (a == x && b == y) || (a == y && b == x); };
  if (either("--walkthrough", "--scene")) return "a walkthrough starts in its own scene; --scene does not apply";
  if (either("--monkey", "--data-dir"))
    return "the monkey starts every game on a fresh data folder; --data-dir does not apply";
  // This test comes before the last line because --record excludes the same three modes as
  // --screenshot and --verbose; further down it would get the general wording, which does not
  // mention it.
  if (a == "--record" || b == "--record") return "--record is for the window";
  return "--width, --height, --screenshot, --at and --verbose are for the window";
}

// Prints one line to standard error and hands back exit code 2, so callers can write `return
// complain(...)` for bad arguments and failed starts alike.
int complain(const std::string& message) {
  std::fprintf(stderr, "sunnyward: %s\n", message.c_str());
  return kBadArguments;
}

// Fills `text` with the whole script and answers false when it cannot be read. An empty file
// counts as read and gives an empty text, because only a stream gone bad is a failure at the end.
bool readScript(const std::string& file, std::string& text) {
  if (file == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  std::error_code ec;
  // Turns away folders as well as missing files, since opening a folder as a stream can succeed on
  // some systems. The error code overload keeps a failed lookup from throwing.
  if (!fs::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

// Plays a script on a fresh game, each trace line to `sink`. `shots`: the pictures folder and
// size when the command line asks for pictures, else null. Answers the headless exit code.
int runScript(const sw::AppOptions& options, const std::string& scriptFile, const sw::Trace::Sink& sink,
              const sw::ShotOptions* shots) {
  // The script is read and parsed before a game exists, so an unreadable or malformed one ends
  // with code 2 and no trace line. A parse error is told as name:line: message, with "<stdin>" as
  // the name for "-".
  std::string text;
  if (!readScript(scriptFile, text)) return complain("cannot read script " + scriptFile);
  const std::string name = scriptFile == "-" ? "<stdin>" : scriptFile;
  sw::headless::ParseError perr;
  const auto script = sw::headless::parseScript(text, name, ScriptCommands::instance(), perr);
  if (!script) return complain(name + ":" + std::to_string(perr.line) + ": " + perr.message);

  std::string error;
  // The pictures are drawn by the window's code, loaded only when they are asked for.
  const sw::WindowModule* window = nullptr;
  if (shots && !(window = sw::loadWindowModule(sw::defaultWindowModule(), error))) return complain(error);

  // Declared before the pictures, so it is destroyed after them: they were opened on this game's
  // engine and must not outlive it. The sink is set before the boot so that lines traced during
  // the boot reach it too.
  sw::GameApp app(options);
  app.engine().trace().setSink(sink);
  std::unique_ptr<sw::headless::Shots> pictures;  // before the boot: the game starts on their screen
  if (shots && !(pictures = window->openShots(app.engine(), *shots, error))) return complain(error);
  // A failed boot returns without shutdown(), which is called only for a game that has booted.
  if (!app.boot(error)) return complain(error);
  ScriptRunner runner(app.engine());
  runner.setShots(pictures.get());
  const ScriptRunner::Outcome outcome = runner.run(*script);
  app.shutdown();
  // `window` is not null here: pictures exist only when `shots` was given, and then the module had
  // to load first.
  if (pictures)
    std::fprintf(stderr, "sunnyward: %d pictures in %s\n", window->shotsWritten(*pictures), shots->folder.string().c_str());
  // Only Failed turns into 1; whatever else the runner answers counts as success.
  return outcome == ScriptRunner::Outcome::Failed ? 1 : 0;
}

// Runs a script with its trace on standard output. The walkthroughs call runScript() directly
// instead, because they collect the lines themselves.
int runHeadless(const sw::AppOptions& options, const std::string& scriptFile, const sw::ShotOptions* shots) {
  const int code = runScript(
      options, scriptFile,
      [](const std::string& line) {
        // Written by length rather than as a C string, so a zero byte in a line would not cut it
        // short. The newline is added here.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // Flushed line by line: a run that crashes still shows everything up to the crash.
        std::fflush(stdout);
      },
      shots);
  std::fflush(stdout);
  return code;
}

// The monkey: every game it starts gets a fresh data folder. Stdout carries the script that
// reproduces a failure; stderr the summary.
int runMonkey(const sw::AppOptions& options, uint64_t seed, int events) {
  using sw::headless::Monkey;
  sw::headless::MonkeyOptions m;
  m.seed = seed;
  m.events = events;
  m.firstScene = options.firstScene;
  // Only paths given on the command line are added; a default asset root or settings file is left
  // out.
  if (!options.assetRoot.empty()) m.replayOptions.insert(m.replayOptions.end(), {"--assets", options.assetRoot.string()});
  if (!options.configFile.empty()) m.replayOptions.insert(m.replayOptions.end(), {"--config", options.configFile.string()});
  // A scene started on its own gets what its walkthrough sets before the first step.
  const std::filesystem::path root = options.assetRoot.empty() ? sw::GameApp::defaultAssetRoot() : options.assetRoot;
  // For --scene Ward this reads walkthroughs/Ward.txt under the asset root. A scene given with a
  // slash is not looked up, and when there is no such file the setup stays as it was, without an
  // error.
  std::string walk;
  if (!options.firstScene.empty() && options.firstScene.find('/') == std::string::npos &&
      readScript((root / "walkthroughs" / (options.firstScene + ".txt")).string(), walk))
    m.setup = sw::headless::setupLines(walk);
  using Ranks = sw::AvatarandLevelScript;
  // The stored numbers to check, each with its name, the test a value must pass and the accepted
  // values in words.
  m.stored.push_back({"LevelAchieved", [](int v) { return v >= 1 && v <= Ranks::kTopLevel; }, "1 to 32"});
  m.stored.push_back({"TargetLevel",
                      [](int v) {
                        // The value has to equal some rank's reachedAt exactly; a level between
                        // two ranks does not pass.
                        for (const auto& r : Ranks::kRanks)
                          if (r.reachedAt == v) return true;
                        return false;
                      },
                      "a level of the rank table"});
  // The monkey calls this for a game to play: it builds the game, boots it, lets `play` drive the
  // engine and shuts it down. False with `error` set means that no play took place.
  Monkey monkey(m, [&](const sw::Trace::Sink& sink, const Monkey::Play& play, std::string& error) {
    // Declared before the game, so the folder object outlives it and is still there during
    // shutdown().
    sw::headless::ScratchFolder data;
    if (data.path().empty()) {
      error = "cannot make a temporary data folder";
      return false;
    }
    // A copy, because the options are shared by every game of the run and only the data folder
    // differs.
    sw::AppOptions o = options;
    o.dataDir = data.path();
    sw::GameApp app(o);
    app.engine().trace().setSink(sink);
    if (!app.boot(error)) return false;
    play(app.engine());
    app.shutdown();
    return true;
  });
  const auto r = monkey.run();
  // An error means the run itself could not be carried out and gives code 2; a check that failed
  // in play is reported further down and gives 1.
  if (!r.error.empty()) return complain(r.error);
  std::string scenes;
  for (const auto& s : r.scenes) scenes += (scenes.empty() ? "" : ", ") + s;
  // The summary is printed for passing and failing runs alike. The rate falls back to 0 when no
  // time was measured, which avoids a division by zero.
  std::fprintf(stderr,
               "monkey seed %llu: %d events, %lld steps in %.2f s (%.0f events/s), at most %d objects and %ld MB, "
               "over %s%s\n",
               static_cast<unsigned long long>(seed), r.eventsRun, r.steps, r.seconds,
               r.seconds > 0 ? r.eventsRun / r.seconds : 0.0, r.peakObjects, r.peakResidentMb, scenes.c_str(),
               r.quits ? ("; fresh starts after a quit: " + std::to_string(r.quits)).c_str() : "");
  if (!r.failed) return 0;
  std::fprintf(stderr, "monkey seed %llu: FAILED at event %d: %s\n", static_cast<unsigned long long>(seed),
               r.failedAt, r.failure.detail.c_str());
  // Only the script goes to standard output, so it can be redirected to a file while the summary
  // stays on the terminal.
  const std::string text = monkey.script(r);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Sunny Ward, a children's hospital game.\n"
               "  sunnyward                              play in a window\n"
               "  sunnyward --headless --script FILE     run a test script, JSON-lines trace on stdout\n"
               "  sunnyward --walkthrough                play every stored walkthrough\n"
               "  sunnyward --monkey --seed S --events N random play, a shrunk script for a failure"};
  // These variables are bound to the options below and filled by parse(); a flag that is not given
  // leaves the initial value in place.
  bool listComponents = false, headless = false, walkthrough = false, monkey = false, isolated = false;
  uint64_t seed = 1;
  int events = 500;
  std::string script, scene, dataDir, config, assets, only, screenshot;
  sw::WindowOptions window;
  sw::ShotOptions shots;
  cli.add_flag("--list-components", listComponents, "Print every registered component class");
  // The modes; with none, the window.
  auto* modes = cli.add_option_group("Modes", "At most one; without one the game plays in a window");
  // The order in which the three modes are added matters: the handler for two modes at once looks
  // for their names in CLI11's message in this same order.
  auto* headlessOpt = modes->add_flag("--headless", headless, "Run a script without a window");
  auto* walkthroughOpt = modes->add_flag("--walkthrough", walkthrough, "Run the stored walkthroughs");
  auto* monkeyOpt = modes->add_flag("--monkey", monkey, "Play seeded random events, checking the game after each");
  modes->require_option(0, 1);
  auto* scriptOpt = cli.add_option("--script", script, "Script file for --headless ('-': standard input)");
  auto* sceneOpt = cli.add_option("--scene", scene, "First scene, by name or build index");
  auto* dataDirOpt = cli.add_option("--data-dir", dataDir, "Folder for everything the game stores");
  cli.add_option("--config", config, "The settings file");
  cli.add_option("--assets", assets, "Asset folder (scenes/, prefabs/, walkthroughs/)");
  auto* onlyOpt = cli.add_option("--only", only, "With --walkthrough: only this scene's walkthrough");
  auto* isolatedOpt =
      cli.add_flag("--isolated", isolated, "With --walkthrough: each in a child process (a crash or hang stays in it)");
  auto* seedOpt = cli.add_option("--seed", seed, "With --monkey: the seed of the events");
  auto* eventsOpt = cli.add_option("--events", events, "With --monkey: how many events (default 500)");
  auto* widthOpt = cli.add_option("--width", window.width, "Window width in pixels");
  auto* heightOpt = cli.add_option("--height", window.height, "Window height in pixels");
  auto* shotOpt = cli.add_option("--screenshot", window.screenshot, "Write a PNG of the window, then quit");
  auto* atOpt = cli.add_option("--at", window.screenshotAt, "Game time in seconds of the screenshot");
  auto* verboseOpt = cli.add_flag("--verbose", window.verbose, "In the window: log lines to the terminal too");
  auto* recordOpt =
      cli.add_option("--record", window.record, "In the window: write the session as a script for --headless --script");
  auto* shotsOpt = cli.add_option("--shots", shots.folder, "With --headless: write the script's shot pictures here");
  auto* everyOpt = cli.add_option("--shots-every", shots.every, "With --shots: a picture every so many seconds too");

  // Which flags go together. A broken rule is told in the game's own words (explain()).
  headlessOpt->needs(scriptOpt);
  // Together with the line above this makes the pair mutual: --headless without a script is
  // refused, and so is a script without --headless.
  scriptOpt->needs(headlessOpt);
  onlyOpt->needs(walkthroughOpt);
  isolatedOpt->needs(walkthroughOpt);
  walkthroughOpt->excludes(sceneOpt);
  shotsOpt->needs(headlessOpt);
  everyOpt->needs(shotsOpt);
  atOpt->needs(shotOpt);
  seedOpt->needs(monkeyOpt);
  eventsOpt->needs(monkeyOpt);
  monkeyOpt->excludes(dataDirOpt);
  // The window's own flags; --width and --height also size the pictures of --shots.
  for (CLI::Option* windowOnly : {shotOpt, verboseOpt, recordOpt})
    windowOnly->excludes(headlessOpt)->excludes(walkthroughOpt)->excludes(monkeyOpt);
  // --headless is not excluded here, because a size is allowed with --shots; that case is checked
  // after parsing.
  for (CLI::Option* size : {widthOpt, heightOpt}) size->excludes(walkthroughOpt)->excludes(monkeyOpt);
  try {
    // Throws for --help as well as for mistakes. The handlers go from the particular types to
    // ParseError, their common base, which would catch everything if it came first.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::RequiresError& e) {
    return complain(explain(e.what()));
  } catch (const CLI::ExcludesError& e) {
    return complain(explain(e.what()));
  } catch (const CLI::RequiredError& e) {
    // RequiredError also covers other missing options, so the message text tells whether it came
    // from the modes group.
    if (std::string(e.what()).find("--headless,--walkthrough,--monkey") != std::string::npos)
      return complain("--headless, --walkthrough and --monkey are separate modes; one at most");
    // CLI11 prints its own message here, but its exit code is dropped so that bad arguments always
    // give 2.
    cli.exit(e);
    return kBadArguments;
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return kBadArguments;
  }

  // Handled before the modes, so it wins over one given alongside it, though the rules on flag
  // pairs have already been applied.
  if (listComponents) {
    for (const auto& n : sw::Registry::instance().names()) std::printf("%s\n", n.c_str());
    return 0;
  }
  // What CLI11's rules cannot say: sizes for a script only with its pictures, and values.
  if (headless && (widthOpt->count() || heightOpt->count()) && !shotsOpt->count())
    return complain("--width, --height, --screenshot, --at and --verbose are for the window (or the pictures of --shots)");
  if (everyOpt->count() && !(shots.every > 0)) return complain("--shots-every needs a positive number of seconds");
  // Catches --record "": an empty name would otherwise look the same as not recording.
  if (recordOpt->count() && window.record.empty()) return complain("--record needs a file name");
  // Checked in every mode; the defaults of 1600 by 900 pass when no size is given.
  if (window.width <= 0 || window.height <= 0) return complain("the window needs a positive width and height");
  if (monkey && (events < 1 || events > 1000000)) return complain("--events takes 1 to 1000000");

  // Flags that were not given leave empty paths here, and empty is what later code such as
  // runMonkey() tests to fall back on a default.
  sw::AppOptions options;
  options.assetRoot = assets;
  options.dataDir = dataDir;
  options.configFile = config;
  options.firstScene = scene;

  if (headless) {
    // The size flags are bound to the window's options, so they are copied over for the pictures.
    // Without --shots a null pointer goes down and the window module is not loaded.
    shots.width = window.width;
    shots.height = window.height;
    return runHeadless(options, script, shotsOpt->count() ? &shots : nullptr);
  }
  if (monkey) return runMonkey(options, seed, events);

  if (walkthrough) {
    sw::headless::WalkthroughOptions w;
    std::error_code ec;
    // On Linux this link names the running program. Where it cannot be read, the path the program
    // was called by is made absolute against the current folder.
    w.binary = fs::read_symlink("/proc/self/exe", ec);
    if (ec) w.binary = fs::absolute(argv[0], ec);
    w.assetRoot = assets.empty() ? sw::GameApp::defaultAssetRoot() : fs::absolute(assets, ec);
    if (w.assetRoot.empty()) return complain("the game's folder is unknown, so its assets cannot be found: pass --assets");
    // Checked here, since a missing folder would otherwise read as one with no walkthroughs.
    if (!fs::is_directory(w.assetRoot, ec)) return complain("no asset folder " + w.assetRoot.string());
    // Made absolute so that the paths do not depend on the working folder of whoever uses them
    // later.
    if (!dataDir.empty()) w.dataDir = fs::absolute(dataDir, ec);
    if (!config.empty()) w.configFile = fs::absolute(config, ec);
    w.only = only;
    w.isolated = isolated;
    // Plays one walkthrough in this process as a fresh game, sending its trace to the caller's
    // `onLine` and drawing no pictures. The exit code is that of runScript(): 0, 1 or 2.
    w.inProcess = [](const sw::headless::WalkthroughGame& g, const std::function<void(const std::string&)>& onLine) {
      sw::AppOptions o;
      o.assetRoot = g.assetRoot;
      o.dataDir = g.dataDir;
      o.configFile = g.configFile;
      o.firstScene = g.scene;
      return runScript(o, g.script.string(), onLine, nullptr);
    };
    return sw::headless::runWalkthroughs(w, std::cerr);
  }

  // The default of -1 means no screenshot, so --screenshot without --at has to become 0, the start
  // of the game.
  if (atOpt->count() == 0 && shotOpt->count()) window.screenshotAt = 0;
  std::string error;
  const sw::WindowModule* module = sw::loadWindowModule(sw::defaultWindowModule(), error);
  if (!module) return complain(error);
  // The game comes first because the window is made for its engine. Moving the pointer into
  // runWindow() does not move the game itself, so the engine reference given to the window stays
  // valid.
  auto app = std::make_unique<sw::GameApp>(options);
  auto backend = module->makeWindow(app->engine());
  return sw::runWindow(std::move(app), std::move(backend), window);
}
