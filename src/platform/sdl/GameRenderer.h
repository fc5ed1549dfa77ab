#pragma once
// Choosing the renderer. A graphics card draws through SDL's accelerated renderer with vsync.
// Without one (a virtual display such as Xvfb, a remote X session) OpenGL would fall back
// to Mesa's CPU rasteriser, which is slower and heavier than SDL's own software renderer
// straight into the window's shared-memory framebuffer, so that is used instead.
// SDL_RENDER_DRIVER in the environment still picks a driver by name.
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace sw::sdl {

enum class RendererKind { Auto, Accelerated, Software };

struct RendererInfo {
  std::string name;
  bool vsync = false;
};

/// Hints every window of the game needs; call before SDL's video starts.
void setWindowHints();
/// A renderer for `window` (null with SDL's error set when none can be made).
SDL_Renderer* createGameRenderer(SDL_Window* window, RendererKind kind, RendererInfo& info);

}  // namespace sw::sdl
