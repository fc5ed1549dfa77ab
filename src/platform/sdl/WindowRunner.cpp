#include "platform/sdl/WindowRunner.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/services/LinkOpener.h"
#include "platform/sdl/WindowLoop.h"

namespace sw {

int runWindow(GameApp& app, const WindowOptions& options) {
  Engine& engine = app.engine();
  // The window has no trace output; its log and error lines go to standard error.
  engine.trace().setDiagnosticSink([](std::string_view kind, std::string_view text) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(kind.size()), kind.data(), static_cast<int>(text.size()),
                 text.data());
  });
  app.setLinkBackend(std::make_unique<DesktopLinkBackend>([&engine](std::string_view line) { engine.log(line); }));

  sdl::WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  if (!options.screenshot.empty()) {
    config.screenshot = options.screenshot;
    config.screenshotAt = options.screenshotAt < 0 ? 0 : options.screenshotAt;
  }
  sdl::WindowHooks hooks;
  hooks.installAudio = [&app](std::unique_ptr<AudioBackend> audio) { app.setAudioBackend(std::move(audio)); };
  hooks.boot = [&app](std::string& error) { return app.boot(error); };
  hooks.shutdown = [&app] { app.shutdown(); };
  return sdl::runWindowLoop(engine, config, hooks);
}

}  // namespace sw
