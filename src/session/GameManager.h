#pragma once
// The session state that carries the player's choices from scene to scene: patient, room,
// surgery, tool progress and a few menu flags. One per process, made on first use and never
// reset as a whole; every field starts at 0 or false when the process starts.
#include <cstdint>

namespace sw {

class Engine;

class GameManager {
 public:
  /// The one session object, created on the first call.
  static GameManager& Instance();
  /// The session of the game that `engine` runs.
  static GameManager& Instance(Engine& engine);

  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  int32_t characterID = 0;           // chosen patient (0 or 1), a child index in every scene
  int32_t ToolCounter = 0;           // tool handed out in the current treatment scene
  int32_t injection_Counter = 0;     // injections finished since the process started
  int32_t stageSelected = 0;         // chosen surgery, from 1
  int32_t point = 0;                 // kept for the old save layout; nothing uses it
  int32_t showRatePopUpInteger = 0;  // next-patient presses in the closing scene
  bool Cotton = false;               // unused
  bool isMute = false;               // unused; the music state is Mute
  bool NurseRoom_Flag = false;
  bool DoctorRoom_Flag = false;
  bool showAd = false;               // the main menu has been shown before in this run
  bool Mute = false;                 // background music switched off

 private:
  GameManager() = default;
};

}  // namespace sw
