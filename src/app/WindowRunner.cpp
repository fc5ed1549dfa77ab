#include "app/WindowRunner.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DiagnosticLog.h"
#include "app/FrameDriver.h"
#include "app/GameApp.h"
#include "app/WindowLoop.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/services/LinkOpener.h"

namespace sw {

namespace {

void toTerminal(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// What a window session holds while it runs: past main() in the browser.
struct Session {
  explicit Session(std::unique_ptr<GameApp> a, bool verbose) : app(std::move(a)), diagnostics(verbose, &toTerminal) {}
  std::unique_ptr<GameApp> app;
  DiagnosticLog diagnostics;
};

}  // namespace

int runWindow(std::unique_ptr<GameApp> app, std::unique_ptr<WindowBackend> window, const WindowOptions& options) {
  auto session = std::make_shared<Session>(std::move(app), options.verbose);
  GameApp& game = *session->app;
  Engine& engine = game.engine();
  // The window has no trace output; its log and error lines go to the log file in the data
  // folder, and to standard error as well with --verbose.
  DiagnosticLog& diagnostics = session->diagnostics;
  engine.trace().setDiagnosticSink(
      [&diagnostics](std::string_view kind, std::string_view text) { diagnostics.line(kind, text); });
  game.setLinkBackend(hostLinkBackend([&engine](std::string_view line) { engine.log(line); }));

  WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  if (!options.screenshot.empty()) {
    config.screenshot = options.screenshot;
    config.screenshotAt = options.screenshotAt < 0 ? 0 : options.screenshotAt;
  }
  config.record = options.record;
  WindowHooks hooks;
  hooks.installAudio = [&game](std::unique_ptr<AudioBackend> audio) { game.setAudioBackend(std::move(audio)); };
  hooks.boot = [&game, &diagnostics](std::string& error) {
    const bool booted = game.boot(error);
    // The boot settles the data folder (and makes it); a boot that failed before that
    // leaves the held lines for the terminal.
    if (const auto& folder = game.options().dataDir; !folder.empty() && std::filesystem::is_directory(folder))
      diagnostics.open(folder);
    return booted;
  };
  hooks.shutdown = [&game] { game.shutdown(); };
  auto loop = std::make_shared<FrameLoop>(engine, std::move(window), config, hooks);
  // The log ends with the loop; anything the game says later goes to standard error.
  auto done = [&engine](int code) {
    engine.trace().setDiagnosticSink([](std::string_view kind, std::string_view text) {
      toTerminal(std::string(kind) + ": " + std::string(text) + "\n");
    });
    return code;
  };
  if (!loop->start()) return done(loop->finish());
  // The loop goes before the session: its window holds textures of the game's pictures.
  return driveFrames(std::move(loop), std::move(session), done);
}

}  // namespace sw
