/*
 * Finds the engine's one clock in its state store and words its waits for messages.
 */
#include "platform/net/NetClock.h"

#include <charconv>

#include "platform/core/Engine.h"

namespace sw {

NetClock& NetClock::of(Engine& engine) { return engine.services().state.get<NetClock>(); }

std::string waitText(double seconds) {
  char buf[32];
  // Shortest digits that read back as the same double: 0.25 gives "0.25 s".
  const auto r = std::to_chars(buf, buf + sizeof buf, seconds);
  return std::string(buf, r.ptr) + " s";
}

}  // namespace sw
