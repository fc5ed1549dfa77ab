// The window's entry point: the table the game calls the window through (see
// platform/window/WindowModule.h).
#include "platform/window/WindowModule.h"

#include "platform/sdl/ScriptShots.h"
#include "platform/sdl/SdlWindow.h"

namespace {

std::unique_ptr<sw::headless::Shots> openShots(sw::Engine& engine, const sw::sdl::ShotOptions& options,
                                               std::string& error) {
  return sw::sdl::ScriptShots::open(engine, options, error);
}

int shotsWritten(const sw::headless::Shots& shots) {
  return static_cast<const sw::sdl::ScriptShots&>(shots).written();
}

const sw::WindowModule kModule{&sw::sdl::makeSdlWindow, &openShots, &shotsWritten};

}  // namespace

extern "C" const sw::WindowModule* sunnyward_window_module() { return &kModule; }
