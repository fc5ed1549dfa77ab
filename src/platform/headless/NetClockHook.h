#pragma once
// The headless runner's hold on the network clock (NetClock.h): downloads and decoded
// pictures reach the game at fixed steps, so a script's trace does not depend on how fast
// the machine or the network is.
//
// Settings (all optional): `net.latencySteps` (steps from a download's start to its
// arrival, 1 to 216000, default 30), `net.decodeSteps` (from a picture's hand-off to the
// decoder to its pixels, 1 to 216000, default 2), `net.waitSeconds` (how long a step waits
// in wall-clock time for work due in it, above 0 and at most 3600, default 20). The script
// command `net latency|decode STEPS` and `net wait SECONDS` changes them for work started
// from then on (the wait at once).
namespace sw {

class Engine;

/// Switches `engine`'s clock to fixed steps with the values of its settings; a value out of
/// range is logged and the default kept.
void fixNetClock(Engine& engine);

}  // namespace sw
