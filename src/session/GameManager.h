#pragma once
// The session state that carries the player's choices from scene to scene: patient, room,
// surgery, tool progress and a few menu flags. One per engine, kept in the engine's state
// store and made on first use, so every field starts at 0 or false. The game never resets it
// as a whole; a fresh session is `GameManager::Instance(engine) = GameManager{}`.
#include <cstdint>
#include <span>
#include <variant>

namespace sw {

class Engine;

struct GameManager {
  /// The session of the game that `engine` runs.
  static GameManager& Instance(Engine& engine);

  int32_t characterID = 0;           // chosen patient (0 or 1), a child index in every scene
  int32_t ToolCounter = 0;           // tool handed out in the current treatment scene
  int32_t injection_Counter = 0;     // injections finished since the session began
  int32_t stageSelected = 0;         // chosen surgery, from 1
  int32_t point = 0;                 // kept for the old save layout; nothing uses it
  int32_t showRatePopUpInteger = 0;  // next-patient presses in the closing scene
  bool Cotton = false;               // unused
  bool isMute = false;               // unused; the music state is Mute
  bool NurseRoom_Flag = false;
  bool DoctorRoom_Flag = false;
  bool showAd = false;               // the main menu has been shown before in this run
  bool Mute = false;                 // background music switched off
  bool injectionAdvised = false;     // the blood report sent the child for an injection, not yet chosen

  /// One field by name, for the test script's `session FIELD VALUE`.
  struct Field {
    const char* name;
    std::variant<int32_t GameManager::*, bool GameManager::*> member;
  };
  /// Every field, in declaration order: the one list the script's session fields come from.
  static std::span<const Field> fields();
};

}  // namespace sw
