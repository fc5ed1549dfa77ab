#pragma once
// The window's code lives in a module of its own (lib/sunnyward/sunnyward-window.so beside
// bin/), loaded only when a window or a scripted run's pictures are asked for: a headless run
// never pays for loading SDL and its fonts, sound and picture libraries. The browser has no
// modules: there the window is linked in and the same calls answer its table
// (WindowLibraryLinked.cpp).
//
// The module's one entry point, sunnyward_window_module(), answers the table below. The game
// exports exactly the symbols the module uses (the build lists them from the module's objects),
// so module and game must come from the same build.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/window/WindowModule.h"

namespace sw {

/// The module's file for a game binary in `binaryDir`: `<binaryDir>/../lib/sunnyward/sunnyward-window.so`.
std::filesystem::path windowModuleFor(const std::filesystem::path& binaryDir);

/// windowModuleFor() the running binary's folder; empty when that folder is unknown.
std::filesystem::path defaultWindowModule();

/// Loads the module at `file` once (later calls answer the same table). Null with `error`
/// naming the file and the loader's reason when it cannot be loaded.
const WindowModule* loadWindowModule(const std::filesystem::path& file, std::string& error);

}  // namespace sw
