#pragma once
// Pictures of a scripted run. The headless runner draws nothing itself: when the command line
// asks for pictures, the app gives the runner something that draws the game as the window
// would, and the runner calls it around every step and for every `shot` command. Without
// one the `shot` command does nothing, so scripts may carry shot points at no cost.
#include <string>
#include <string_view>

namespace sw {
class Engine;
}

namespace sw::headless {

class Shots {
 public:
  virtual ~Shots() = default;
  /// Before every step: tells the game the size and orientation of the screen the pictures
  /// are drawn for, as a window of that size does before each of its steps.
  virtual void beforeStep(Engine& engine) = 0;
  /// After every step (pictures taken at a steady pace); false with `error` set when one
  /// cannot be written.
  virtual bool afterStep(Engine& engine, std::string& error) = 0;
  /// Draws the game now and writes it as the picture `name`; false with `error` set when it
  /// cannot (the name was used before in this run, the file cannot be written).
  virtual bool take(Engine& engine, const std::string& name, std::string& error) = 0;
};

/// Longest picture name.
inline constexpr size_t kMaxShotName = 100;

/// Empty when `name` may name a picture file in the pictures folder, else why not. Only
/// letters, digits, '-', '_' and '.' (not first), so a name never leaves the folder.
std::string checkShotName(std::string_view name);

}  // namespace sw::headless
