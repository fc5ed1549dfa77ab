#pragma once
// The services know nothing of the engine: each one is handed a log callback and writes its
// diagnostic lines through it, one line per call, prefixed with the service's name.
#include <functional>
#include <string_view>

namespace sw {

/// Receives one diagnostic line (no trailing newline); may be empty, then lines are dropped.
using LogFn = std::function<void(std::string_view)>;

}  // namespace sw
