#pragma once
// The window mode's entry. The SDL backend registers its runner with a static initialiser,
// so main() starts the window when it is built in and names the headless modes when not.
#include <string>

namespace sw {

class GameApp;

struct WindowOptions {
  int width = 1600;
  int height = 900;
  std::string screenshot;    // a PNG written at `screenshotAt` seconds of game time, then quit
  double screenshotAt = -1;  // < 0: no screenshot; main passes 0 when --at is not given
};

/// Runs the window until the player quits; answers the process exit code. The app is not
/// booted yet: the runner sets its audio and link backends, then calls GameApp::boot.
using WindowRunner = int (*)(GameApp& app, const WindowOptions& options);

void setWindowRunner(WindowRunner runner);
/// The registered runner, or nullptr when the build has no window.
WindowRunner windowRunner();

}  // namespace sw
