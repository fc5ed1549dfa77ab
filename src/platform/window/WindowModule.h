#pragma once
// The table through which the game reaches the window's code: from the module it loads on
// the desktop (app/WindowLibrary.h), or linked in, in the browser. The window's side answers
// it from sunnyward_window_module().
#include <filesystem>
#include <memory>
#include <string>

namespace sw {

class Engine;
class WindowBackend;

namespace headless {
class Shots;
}

/// Pictures of a scripted run (`--shots`).
struct ShotOptions {
  std::filesystem::path folder;  // NAME.png files go here; made when missing
  int width = 1600;
  int height = 900;
  /// Above 0: a picture every so many seconds of game time as well, named by its step
  /// (`frame-000060.png`); rounded to whole steps, at least one.
  double every = 0;
};

struct WindowModule {
  /// A window for the game's loop (see WindowBackend.h), not open yet.
  std::unique_ptr<WindowBackend> (*makeWindow)(Engine& engine);
  /// Pictures of a scripted run (see sdl/ScriptShots.h); null with `error` set when they cannot be drawn.
  std::unique_ptr<headless::Shots> (*openShots)(Engine& engine, const ShotOptions& options, std::string& error);
  /// How many pictures shots from openShots have written.
  int (*shotsWritten)(const headless::Shots& shots);
};

}  // namespace sw

/// The window's entry point.
extern "C" const sw::WindowModule* sunnyward_window_module();
