#pragma once
// Keyframed clips played by state name. A clip's tracks animate the player's object or a
// descendant (position, scale, z rotation, picture, opacity, active flag); its events call
// methods by name on the player's own object as playback passes their times.
//
// Playback rules (the scenes rely on each of them):
//   - enabling the player plays the default state from its start; disabling freezes it
//     where it is, nothing is reset
//   - a state advances in update() by the step's game time
//   - linear tracks interpolate between keys, stepped ones (picture, active) hold the last
//     key reached; before the first key the first value holds, after the last the last
//   - each event fires exactly once per pass, in time order, however large the step; an
//     event at 0 fires on the first step of the state; a looping clip starts a new pass
//     each time it wraps
//   - a finished clip that does not loop stays at its last frame and stops writing, so
//     other components may move the object afterwards
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;

/// What a track animates. Position and scale are local; rotation is the z angle in degrees.
enum class AnimProperty { Position, Scale, Rotation, Sprite, Alpha, Active };

/// A key's value: Vec3 (position, scale), float (rotation, alpha), text (sprite), bool (active).
using AnimValue = std::variant<Vec3, float, std::string, bool>;

struct AnimationKey {
  float time = 0;
  AnimValue value;
};

struct AnimationTrack {
  /// Child names or indices from the player's object ("" the object itself, "0/Arm"); the
  /// rules are those of ObjectPath.h.
  std::string path;
  AnimProperty property = AnimProperty::Position;
  std::vector<AnimationKey> keys;  // at least one, in time order
};

struct AnimationEvent {
  float time = 0;
  std::string method;
  ObjectRef arg;  // passed to methods that take an object; unset: none
};

struct AnimationClip {
  std::string name;  // also the state's name
  float length = 0;  // seconds; when left out of the data, the time of the last key or event
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // in time order (the reader sorts them)
};

/// The scene-data name of a property ("position", "scale", ...).
const char* animPropertyName(AnimProperty p);
/// Stepped properties jump from key to key; the others interpolate linearly.
bool animPropertyStepped(AnimProperty p);

/// {"name", "length", "loop", "tracks": [{"path", "property", "keys": [[t, v], ...]}],
///  "events": [{"time", "method", "arg"}]}. Every fault is a DataError naming the part.
template <>
struct FieldTraits<AnimationClip> {
  static const char* typeName() { return "animation clip"; }
  static void read(const nlohmann::json& j, AnimationClip& out, LoadContext& ctx);
  static nlohmann::json write(const AnimationClip& c);
};

/// A player's list of clips: as any list, and two clips may not share a name.
template <>
struct FieldTraits<std::vector<AnimationClip>> {
  static const char* typeName() { return "list of animation clip"; }
  static void read(const nlohmann::json& j, std::vector<AnimationClip>& out, LoadContext& ctx);
  static nlohmann::json write(const std::vector<AnimationClip>& v);
};

class AnimationPlayer : public Component {
 public:
  std::vector<AnimationClip> clips;
  std::string defaultState;  // played on enable; empty: the first clip
  bool playOnEnable = true;

  /// Plays the state (the clip of that name) from its start and shows its first frame at
  /// once. Unknown names log one line, change nothing and return false.
  bool play(std::string_view state);
  /// Stops where it is: the pose stays, currentState() keeps its name, nothing more fires.
  void stop();
  /// True while a state runs on an enabled, active player (a finished clip is not playing).
  bool isPlaying() const;
  /// The state last played, or empty before the first.
  const std::string& currentState() const { return stateName_; }
  /// Seconds into the current pass of the state.
  double stateTime() const { return time_; }
  bool hasState(std::string_view state) const { return findClip(state) != nullptr; }

  void onEnable() override;
  void update() override;

  static void bind(Binder<AnimationPlayer>& b);

 private:
  const AnimationClip* findClip(std::string_view name) const;
  const AnimationClip* currentClip();
  void resolveTargets(const AnimationClip& clip);
  void applyPose(const AnimationClip& clip, double t);
  bool fireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
  bool stillRunning(uint64_t serial) const;

  std::string stateName_;
  size_t clipIndex_ = 0;  // where stateName_ was found; checked before each use
  double time_ = 0;
  bool running_ = false;
  bool atStart_ = false;      // events at time_ itself have not fired yet
  uint64_t serial_ = 0;       // moves on with each play or stop, so an event can end a step
  std::vector<ObjectRef> targets_;  // per track of the current clip
};

}  // namespace sw
