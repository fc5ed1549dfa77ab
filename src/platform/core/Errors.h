#pragma once
#include <stdexcept>
#include <string>

namespace sw {

/// Thrown when game code touches an object, component or child that does not exist (never
/// set, destroyed, or an index past the end). The engine catches it at the entry point that
/// was running, logs it and ends just that step: the game's rule for a missing object.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A scene, prefab or script file that cannot be used. The message names file, object, field.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sw
