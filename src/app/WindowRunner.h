#pragma once
// The window mode as the command line starts it: sets the window's log, link and audio
// backends on the game, boots it once the window shows and runs the loop until the player quits.
// Its log lines go to sunnyward.log in the data folder (see DiagnosticLog.h).
#include <memory>
#include <string>

namespace sw {

class GameApp;
class WindowBackend;

struct WindowOptions {
  int width = 1600;
  int height = 900;
  std::string screenshot;    // a PNG written at `screenshotAt` seconds of game time, then quit
  double screenshotAt = -1;  // < 0: no screenshot; main passes 0 when --at is not given
  bool verbose = false;      // log lines to standard error too, not only to the data folder's log
  std::string record;        // write the session's input here as a headless script (--record)
};

/// Runs the game in `window` until the player quits; answers the process exit code (see
/// WindowLoop.h). The app must not be booted yet: its audio and link backends are set before
/// the boot. In the browser the call returns at once with 0 and the page's animation frames
/// run the game from then on (FrameDriver.h); the app then lives as long as the page.
int runWindow(std::unique_ptr<GameApp> app, std::unique_ptr<WindowBackend> window, const WindowOptions& options);

}  // namespace sw
