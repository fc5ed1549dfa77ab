#pragma once
// One manager for every tween of the engine. Tweens are stored contiguously and stepped in
// one pass; an object holds at most one tween per kind (a new one of the same kind replaces
// it, or is dropped when identical); the manager keeps each object's per-kind slots itself.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace sw {

class Engine;
class GameObject;

enum class TweenKind : uint8_t { MoveTo, MoveBy, ScaleTo, ScaleBy, RotateTo, RotateBy, Count };
enum class LoopMode : uint8_t { None, Loop, PingPong };

enum Axis : uint8_t { AxisX = 1, AxisY = 2, AxisZ = 4, AxisXY = 3, AxisAll = 7 };

/// A tween request: move, scale or rotate an object to a target or by an amount.
struct TweenRequest {
  TweenKind kind = TweenKind::MoveTo;
  Vec3 value;                // target (to) or amount (by); rotations in degrees (euler)
  uint8_t axes = AxisAll;    // axes the request sets; the others keep their current values
  float duration = 1;        // seconds; 0 jumps to the end on the next step
  float delay = 0;
  Ease ease = Ease::EaseOutExpo;
  LoopMode loop = LoopMode::None;  // a ping-pong runs forever
  bool local = false;              // moves and rotations are in world space unless set
  ObjectRef callbackTarget;        // completion callback: named call `callback` on this object
  std::string callback;

  friend bool operator==(const TweenRequest&, const TweenRequest&) = default;
};

// Request builders for game code that writes its tweens step by step:
//   tweens.start(o, withCallback(linearTween(TweenKind::MoveTo, {x, y}, AxisXY, 0.5f), *this_obj, "Next"));
/// A linear tween of `kind` to (or by) `value` on `axes` over `seconds`, no loop, no callback.
TweenRequest linearTween(TweenKind kind, Vec3 value, uint8_t axes, float seconds);
/// The same request with a completion callback: the named call `method` on `target`.
TweenRequest withCallback(TweenRequest r, const GameObject& target, const char* method);
/// The same request in local space.
TweenRequest inLocalSpace(TweenRequest r);
/// The same request with another loop mode.
TweenRequest withLoop(TweenRequest r, LoopMode mode);

class TweenManager {
 public:
  explicit TweenManager(Engine& engine);

  /// Starts a tween on `object`. A running tween of the same kind is replaced when any value
  /// differs; when identical the new request is dropped and false is returned.
  bool start(GameObject& object, const TweenRequest& request);
  /// Number of tweens of that kind on the object (0 or 1), paused ones included.
  int count(const GameObject& object, TweenKind kind) const;
  void pause(GameObject& object, TweenKind kind);
  void resume(GameObject& object, TweenKind kind);
  void stop(GameObject& object, TweenKind kind);
  void stopAll(GameObject& object);
  /// Advances every tween by `dt` seconds. Finished tweens deliver their end value and fire
  /// their callback exactly once, even when `dt` goes far past the end.
  void update(float dt);
  /// Drops every tween of a destroyed object without callbacks.
  void dropObject(SlotId object);
  size_t size() const { return tweens_.size(); }

 private:
  static constexpr size_t kKinds = static_cast<size_t>(TweenKind::Count);
  // What the step reads and writes, kept small so that a pass over many tweens stays in
  // cache; the request itself (callback name included) lives in `requests_` at the same index.
  struct Tween {
    // Null when the object was already destroyed at the start. A live object's tweens are
    // dropped before it is freed, so a tween never outlives its object.
    GameObject* obj = nullptr;
    SlotId object;
    double elapsed = 0;  // seconds since the start, delay included; double so long tweens end on their step
    Vec3 from;           // captured when the delay has passed
    Vec3 target;         // absolute end value
    float delay = 0;
    float duration = 1;
    TweenKind kind = TweenKind::MoveTo;
    uint8_t axes = AxisAll;
    Ease ease = Ease::Linear;
    LoopMode loop = LoopMode::None;
    // Bits, so that a record stays 64 bytes.
    bool local : 1 = false;
    bool begun : 1 = false;
    bool paused : 1 = false;
    bool forward : 1 = true;  // ping-pong leg
    // Begun, running, and the commonest kind (a linear world move on all axes, no loop): the
    // step takes a short path for it.
    bool plain : 1 = false;
  };
  static_assert(sizeof(Tween) <= 64);
  static void markPlain(Tween& t);
  /// Index + 1 of the object's tween of that kind, 0 when it has none.
  uint32_t slotOf(SlotId object, TweenKind kind) const;
  void removeAt(size_t i);
  void begin(GameObject& o, Tween& t, const TweenRequest& r) const;

  Engine& engine_;
  std::vector<Tween> tweens_;
  std::vector<TweenRequest> requests_;               // parallel to tweens_
  std::vector<std::array<uint32_t, kKinds>> slots_;  // by object slot index: per kind, index + 1 in tweens_
  std::vector<size_t> finished_;                     // reused each step, never shrunk
};

}  // namespace sw
