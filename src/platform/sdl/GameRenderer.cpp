#include "platform/sdl/GameRenderer.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <SDL.h>

namespace sw::sdl {

namespace {

// Whether this machine has a device OpenGL could draw on (Linux: a DRM render node, the
// NVIDIA device, or WSL's GPU bridge). Elsewhere SDL's accelerated drivers are trusted.
bool hasGraphicsDevice() {
#ifdef __linux__
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return std::filesystem::exists("/dev/nvidia0", ec) || std::filesystem::exists("/dev/dxg", ec);
#else
  return true;
#endif
}

// Mesa's CPU rasterisers, which an accelerated renderer may still end up on.
bool onCpuRasteriser() {
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  const auto* name = reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */));
  return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast"));
}

SDL_Renderer* software(SDL_Window* window) {
  // The window's own framebuffer (X shared memory), not one drawn through OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

void setWindowHints() {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");        // no made-up touches from the mouse
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key reaches the game
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
}

SDL_Renderer* createGameRenderer(SDL_Window* window, RendererKind kind, RendererInfo& info) {
  SDL_Renderer* r = nullptr;
  // A driver named in the environment is taken as it is; "software" still gets the window's
  // own framebuffer.
  const char* named = std::getenv("SDL_RENDER_DRIVER");
  const bool byName = named && *named && kind == RendererKind::Auto;
  if (byName && SDL_strcasecmp(named, "software") == 0) kind = RendererKind::Software;
  else if (byName) kind = RendererKind::Accelerated;
  else if (kind == RendererKind::Auto && !hasGraphicsDevice()) kind = RendererKind::Software;

  if (kind != RendererKind::Software) {
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo ri{};
    if (r && kind == RendererKind::Auto && SDL_GetRendererInfo(r, &ri) == 0 && ri.name &&
        std::strncmp(ri.name, "opengl", 6) == 0 && onCpuRasteriser()) {
      SDL_DestroyRenderer(r);
      r = nullptr;
    }
  }
  if (!r) r = software(window);
  if (!r) r = SDL_CreateRenderer(window, -1, 0);  // anything at all
  if (!r) return nullptr;
  SDL_RendererInfo ri{};
  SDL_GetRendererInfo(r, &ri);
  info.name = ri.name ? ri.name : "?";
  info.vsync = (ri.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return r;
}

}  // namespace sw::sdl
