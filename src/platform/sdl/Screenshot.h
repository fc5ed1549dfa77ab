#pragma once
// Writing what the renderer drew to a PNG file.
#include <filesystem>
#include <string>

struct SDL_Renderer;

namespace sw::sdl {

/// Reads the renderer's current target (call after drawing, before presenting) and writes it
/// as a PNG. False with the reason in `error` when reading or writing fails.
bool saveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

}  // namespace sw::sdl
