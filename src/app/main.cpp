// The command line: the window (no mode flag), a headless script run, or the walkthroughs.
// Exit codes: 0 done, 1 a script command or a walkthrough failed, 2 bad arguments, an
// unreadable script or a game that could not start.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/headless/ScriptParser.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/headless/Walkthrough.h"
#include "platform/sdl/ScriptShots.h"
#include "platform/sdl/WindowRunner.h"

namespace {

namespace fs = std::filesystem;
using sw::headless::ScriptCommands;
using sw::headless::ScriptRunner;

constexpr int kBadArguments = 2;

int complain(const std::string& message) {
  std::fprintf(stderr, "sunnyward: %s\n", message.c_str());
  return kBadArguments;
}

bool readScript(const std::string& file, std::string& text) {
  if (file == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

// `shots`: the pictures folder and size when the command line asks for pictures, else null.
int runHeadless(const sw::AppOptions& options, const std::string& scriptFile, const sw::sdl::ShotOptions* shots) {
  std::string text;
  if (!readScript(scriptFile, text)) return complain("cannot read script " + scriptFile);
  const std::string name = scriptFile == "-" ? "<stdin>" : scriptFile;
  sw::headless::ParseError perr;
  const auto script = sw::headless::parseScript(text, name, ScriptCommands::instance(), perr);
  if (!script) return complain(name + ":" + std::to_string(perr.line) + ": " + perr.message);

  sw::GameApp app(options);
  app.engine().trace().setSink([](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line: a run that crashes still shows everything up to the crash.
    std::fflush(stdout);
  });
  std::string error;
  std::unique_ptr<sw::sdl::ScriptShots> pictures;  // before the boot: the game starts on their screen
  if (shots && !(pictures = sw::sdl::ScriptShots::open(app.engine(), *shots, error))) return complain(error);
  if (!app.boot(error)) return complain(error);
  ScriptRunner runner(app.engine());
  runner.setShots(pictures.get());
  const ScriptRunner::Outcome outcome = runner.run(*script);
  app.shutdown();
  std::fflush(stdout);
  if (pictures)
    std::fprintf(stderr, "sunnyward: %d pictures in %s\n", pictures->written(), pictures->folder().string().c_str());
  return outcome == ScriptRunner::Outcome::Failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Sunny Ward, a children's hospital game.\n"
               "  sunnyward                              play in a window\n"
               "  sunnyward --headless --script FILE     run a test script, JSON-lines trace on stdout\n"
               "  sunnyward --walkthrough                play every stored walkthrough"};
  bool listComponents = false, headless = false, walkthrough = false;
  std::string script, scene, dataDir, config, assets, only, screenshot;
  sw::WindowOptions window;
  sw::sdl::ShotOptions shots;
  cli.add_flag("--list-components", listComponents, "Print every registered component class");
  cli.add_flag("--headless", headless, "Run a script without a window");
  auto* scriptOpt = cli.add_option("--script", script, "Script file for --headless ('-': standard input)");
  auto* sceneOpt = cli.add_option("--scene", scene, "First scene, by name or build index");
  cli.add_option("--data-dir", dataDir, "Folder for everything the game stores");
  cli.add_option("--config", config, "The settings file");
  cli.add_option("--assets", assets, "Asset folder (scenes/, prefabs/, walkthroughs/)");
  cli.add_flag("--walkthrough", walkthrough, "Run the stored walkthroughs");
  auto* onlyOpt = cli.add_option("--only", only, "With --walkthrough: only this scene's walkthrough");
  auto* widthOpt = cli.add_option("--width", window.width, "Window width in pixels");
  auto* heightOpt = cli.add_option("--height", window.height, "Window height in pixels");
  auto* shotOpt = cli.add_option("--screenshot", window.screenshot, "Write a PNG of the window, then quit");
  auto* atOpt = cli.add_option("--at", window.screenshotAt, "Game time in seconds of the screenshot");
  auto* verboseOpt = cli.add_flag("--verbose", window.verbose, "In the window: log lines to the terminal too");
  auto* recordOpt =
      cli.add_option("--record", window.record, "In the window: write the session as a script for --headless --script");
  auto* shotsOpt = cli.add_option("--shots", shots.folder, "With --headless: write the script's shot pictures here");
  auto* everyOpt = cli.add_option("--shots-every", shots.every, "With --shots: a picture every so many seconds too");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return kBadArguments;
  }

  if (listComponents) {
    for (const auto& n : sw::Registry::instance().names()) std::printf("%s\n", n.c_str());
    return 0;
  }
  const bool windowFlags =
      widthOpt->count() || heightOpt->count() || shotOpt->count() || atOpt->count() || verboseOpt->count();
  if (headless && walkthrough) return complain("--headless and --walkthrough are separate modes");
  if (headless && script.empty()) return complain("--headless needs --script FILE");
  if (!headless && scriptOpt->count()) return complain("--script goes with --headless");
  if (onlyOpt->count() && !walkthrough) return complain("--only goes with --walkthrough");
  if (walkthrough && sceneOpt->count()) return complain("a walkthrough starts in its own scene; --scene does not apply");
  if (shotsOpt->count() && !headless) return complain("--shots goes with --headless");
  if (everyOpt->count() && !shotsOpt->count()) return complain("--shots-every goes with --shots");
  if (everyOpt->count() && !(shots.every > 0)) return complain("--shots-every needs a positive number of seconds");
  // --shots draws at --width x --height; the rest of the window's flags stay the window's.
  const bool pictureSize = shotsOpt->count() && !shotOpt->count() && !atOpt->count() && !verboseOpt->count();
  if ((headless || walkthrough) && windowFlags && !pictureSize)
    return complain("--width, --height, --screenshot, --at and --verbose are for the window");
  if ((headless || walkthrough) && recordOpt->count()) return complain("--record is for the window");
  if (recordOpt->count() && window.record.empty()) return complain("--record needs a file name");
  if (atOpt->count() && !shotOpt->count()) return complain("--at goes with --screenshot");
  if (window.width <= 0 || window.height <= 0) return complain("the window needs a positive width and height");

  sw::AppOptions options;
  options.assetRoot = assets;
  options.dataDir = dataDir;
  options.configFile = config;
  options.firstScene = scene;

  if (headless) {
    shots.width = window.width;
    shots.height = window.height;
    return runHeadless(options, script, shotsOpt->count() ? &shots : nullptr);
  }

  if (walkthrough) {
    sw::headless::WalkthroughOptions w;
    std::error_code ec;
    w.binary = fs::read_symlink("/proc/self/exe", ec);
    if (ec) w.binary = fs::absolute(argv[0], ec);
    w.assetRoot = assets.empty() ? sw::GameApp::defaultAssetRoot() : fs::absolute(assets, ec);
    if (w.assetRoot.empty()) return complain("the game's folder is unknown, so its assets cannot be found: pass --assets");
    // Checked here, since a missing folder would otherwise read as one with no walkthroughs.
    if (!fs::is_directory(w.assetRoot, ec)) return complain("no asset folder " + w.assetRoot.string());
    if (!dataDir.empty()) w.dataDir = fs::absolute(dataDir, ec);
    if (!config.empty()) w.configFile = fs::absolute(config, ec);
    w.only = only;
    return sw::headless::runWalkthroughs(w, std::cerr);
  }

  if (atOpt->count() == 0 && shotOpt->count()) window.screenshotAt = 0;
  sw::GameApp app(options);
  return sw::runWindow(app, window);
}
