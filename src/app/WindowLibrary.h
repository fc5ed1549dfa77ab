#pragma once
// The window's code lives in a module of its own (lib/sunnyward/sunnyward-window.so beside
// bin/), loaded only when a window or a scripted run's pictures are asked for: a headless run
// never pays for loading SDL and its fonts, sound and picture libraries.
//
// The module's one entry point, sunnyward_window_module(), answers the table below. The game
// exports exactly the symbols the module uses (the build lists them from the module's objects),
// so module and game must come from the same build.
#include <filesystem>
#include <memory>
#include <string>

namespace sw {

class Engine;
class GameApp;
struct WindowOptions;

namespace headless {
class Shots;
}
namespace sdl {
struct ShotOptions;
}

struct WindowModule {
  /// The window mode until the player quits; the process exit code (see WindowRunner.h).
  int (*runWindow)(GameApp& app, const WindowOptions& options);
  /// Pictures of a scripted run (see ScriptShots.h); null with `error` set when they cannot be drawn.
  std::unique_ptr<headless::Shots> (*openShots)(Engine& engine, const sdl::ShotOptions& options,
                                                std::string& error);
  /// How many pictures shots from openShots have written.
  int (*shotsWritten)(const headless::Shots& shots);
};

/// The module's file for a game binary in `binaryDir`: `<binaryDir>/../lib/sunnyward/sunnyward-window.so`.
std::filesystem::path windowModuleFor(const std::filesystem::path& binaryDir);

/// windowModuleFor() the running binary's folder; empty when that folder is unknown.
std::filesystem::path defaultWindowModule();

/// Loads the module at `file` once (later calls answer the same table). Null with `error`
/// naming the file and the loader's reason when it cannot be loaded.
const WindowModule* loadWindowModule(const std::filesystem::path& file, std::string& error);

}  // namespace sw

/// The module's entry point.
extern "C" const sw::WindowModule* sunnyward_window_module();
