#pragma once
// When finished background work (downloads, pictures decoded off the main thread) reaches
// the game.
//
// In the window it arrives on the first step after it has ended: real time. A headless run
// promises the same trace, byte for byte, whatever the machine's speed, so there the runner
// fixes the step instead: work started during step F is handed to the game at step
// F + latency, never earlier, and at that step the game waits in wall-clock time for the
// real work to end. Work that has not ended after `waitSeconds` of waiting stops the step
// with NetClockTimeout, which ends the script with an error line: a slow network or machine
// gives a clear failure, never a different trace.
//
// One per engine, kept in its state store; the headless runner switches it to fixed steps.
#include <stdexcept>
#include <string>

namespace sw {

class Engine;

struct NetClock {
  static constexpr int kDefaultLatencySteps = 30;   // 0.5 s of game time
  static constexpr int kDefaultDecodeSteps = 2;
  static constexpr double kDefaultWaitSeconds = 20;  // longer than a download may take
  static constexpr int kMaxSteps = 216000;           // an hour of game time
  static constexpr double kMaxWaitSeconds = 3600;

  bool fixedSteps = false;                   // false: real time
  int latencySteps = kDefaultLatencySteps;   // from a download's start to its arrival
  int decodeSteps = kDefaultDecodeSteps;     // from a picture's hand-off to its pixels
  double waitSeconds = kDefaultWaitSeconds;  // wall-clock wait at the due step

  /// The clock of `engine` (real time until someone fixes it).
  static NetClock& of(Engine& engine);
};

/// Work due at this step did not end within the clock's wait.
class NetClockTimeout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// "2 s", "0.25 s": the wait as messages show it.
std::string waitText(double seconds);

}  // namespace sw
