#pragma once
// The SDL window as the loop's backend: window and renderer, input, the scene's drawing, the
// fade and the F1 overlay, sound on SDL_mixer (opened late, see DeferredAudio.h) and the
// session recording.
#include <memory>

#include "platform/window/WindowBackend.h"

namespace sw {
class Engine;
}

namespace sw::sdl {

/// A closed window for `engine`; the loop opens it.
std::unique_ptr<WindowBackend> makeSdlWindow(Engine& engine);

}  // namespace sw::sdl
