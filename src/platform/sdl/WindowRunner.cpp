#include "platform/sdl/WindowRunner.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/services/LinkOpener.h"
#include "platform/sdl/DiagnosticLog.h"
#include "platform/sdl/WindowLoop.h"

namespace sw {

int runWindow(GameApp& app, const WindowOptions& options) {
  Engine& engine = app.engine();
  // The window has no trace output; its log and error lines go to the log file in the data
  // folder, and to standard error as well with --verbose.
  const auto toTerminal = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  };
  sdl::DiagnosticLog diagnostics(options.verbose, toTerminal);
  engine.trace().setDiagnosticSink(
      [&diagnostics](std::string_view kind, std::string_view text) { diagnostics.line(kind, text); });
  app.setLinkBackend(std::make_unique<DesktopLinkBackend>([&engine](std::string_view line) { engine.log(line); }));

  sdl::WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  if (!options.screenshot.empty()) {
    config.screenshot = options.screenshot;
    config.screenshotAt = options.screenshotAt < 0 ? 0 : options.screenshotAt;
  }
  config.record = options.record;
  sdl::WindowHooks hooks;
  hooks.installAudio = [&app](std::unique_ptr<AudioBackend> audio) { app.setAudioBackend(std::move(audio)); };
  hooks.boot = [&app, &diagnostics](std::string& error) {
    const bool booted = app.boot(error);
    // The boot settles the data folder (and makes it); a boot that failed before that
    // leaves the held lines for the terminal.
    if (const auto& folder = app.options().dataDir; !folder.empty() && std::filesystem::is_directory(folder))
      diagnostics.open(folder);
    return booted;
  };
  hooks.shutdown = [&app] { app.shutdown(); };
  const int code = sdl::runWindowLoop(engine, config, hooks);
  // The log ends with this call; anything the game says later goes to standard error.
  engine.trace().setDiagnosticSink([toTerminal](std::string_view kind, std::string_view text) {
    toTerminal(std::string(kind) + ": " + std::string(text) + "\n");
  });
  return code;
}

}  // namespace sw
