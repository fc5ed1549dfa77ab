#pragma once
// Runs a checked script against a booted game: commands in order, each driving the engine
// at fixed 1/60 s steps and writing trace lines through engine.trace(). Nothing here reads
// the wall clock, so the same script and data give the same trace, byte for byte; a runner
// fixes its engine's network clock to the steps (NetClockHook.h) for the same reason.
//
// The pointer commands speak world units and object targets; the runner turns them into the
// screen pixels a finger would touch, through the main camera at the moment of the command.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/headless/ScriptCommands.h"
#include "platform/headless/ScriptParser.h"
#include "platform/headless/Shots.h"

namespace sw {
class Engine;
class GameObject;
class BoxCollider;
}  // namespace sw

namespace sw::headless {

/// Thrown by ScriptRunner::fail: the command could not be carried out.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptRunner {
 public:
  enum class Outcome {
    Finished,  // every command ran
    Quit,      // the game asked to quit (a `quit` line was written)
    Failed,    // a command could not be carried out (an `error` line names its line)
  };

  /// Longest `wait` and `frames`: an hour of game time, so a typo cannot hang a run.
  static constexpr int kMaxSteps = 60 * 60 * 60;
  /// Steps of a drag's move and a rub's back and forth when the script names none.
  static constexpr int kDragSteps = 20;
  static constexpr int kRubSteps = 120;
  /// Steps of one back-and-forth of a rub.
  static constexpr int kRubPeriod = 20;

  /// `commands` handles the words; it must outlive the runner (the process-wide table by default).
  explicit ScriptRunner(Engine& engine, const ScriptCommands& commands = ScriptCommands::instance());

  /// Runs the script from the engine's current state. Stops at the first command that fails
  /// and when the game asks to quit.
  Outcome run(const Script& script);

  /// What draws the pictures of this run (see Shots.h); null, the default, for none. It is
  /// called around every step and by `shot`, and must outlive the run.
  void setShots(Shots* shots) { shots_ = shots; }
  Shots* shots() const { return shots_; }

  // --- for command handlers ---------------------------------------------------------------
  Engine& engine() { return engine_; }
  /// Runs `n` steps; stops the whole script when the game asks to quit.
  void steps(int n);
  /// Ends the current command with an `error` line naming its script line.
  [[noreturn]] void fail(const std::string& reason);
  /// The object a target word names: "Name" (first active object of that name), "A/2/B"
  /// (a path from a root) or "@Class" (first active object carrying that class).
  GameObject& target(const Token& word);
  /// The first box collider of `object`; fails when it has none.
  BoxCollider& collider(GameObject& object, const Token& word);
  /// Screen pixels of a world point through the main camera; fails without a camera.
  Vec2 toScreen(Vec3 world);
  /// The centre of the object's collider bounds in screen pixels.
  Vec2 colliderCentreOnScreen(GameObject& object, const Token& word);
  /// Writes the game's `quit` line and stops the script when the game has asked to quit.
  void checkQuit();
  /// The `state` line fields of an object (what `dump` prints, without `target`).
  static nlohmann::ordered_json describe(const GameObject& object);
  /// A float as the shortest decimal that reads back as the same float, so traces show 0.1
  /// rather than 0.10000000149011612 (and stay byte-identical).
  static double tidy(float value);

  /// The command being run (valid inside a handler).
  const Command& current() const { return *current_; }

 private:
  struct QuitSignal {};

  Engine& engine_;
  const ScriptCommands& commands_;
  const Command* current_ = nullptr;
  Shots* shots_ = nullptr;
  bool quitWritten_ = false;
};

}  // namespace sw::headless
