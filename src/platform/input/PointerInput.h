#pragma once
// The one pointer (mouse or first finger) and the back key. Backends (window, script runner)
// feed raw events between steps; Engine::step calls dispatch once, which turns them into
// pointer down / drag / up on the picked object's components, one transition per step.
//
// Picking: among enabled box colliders on active objects whose bounds contain the pointer's
// world point, the one nearest the camera along its forward axis (+z) wins; at the same depth,
// the one drawn on top (higher sorting order, then later created).
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace sw {

class Engine;
class GameObject;
class BoxCollider;

class PointerInput {
 public:
  explicit PointerInput(Engine& engine) : engine_(engine) {}

  // --- fed by backends, in screen pixels (origin bottom left) ----------------------------
  void pointerDown(Vec2 screen);
  void pointerMove(Vec2 screen);
  void pointerUp();
  /// The back key goes down on the next step.
  void pressBack() { pendingBack_ = true; }

  // --- read by game code ----------------------------------------------------------------
  /// The pointer's screen position.
  Vec2 screenPosition() const { return position_; }
  bool isDown() const { return down_; }
  /// True during the one step in which the back key went down.
  bool backPressed() const { return backThisStep_; }
  /// The object the pointer went down on (null when up or nothing was hit).
  ObjectRef pressedObject() const { return pressed_; }

  /// The topmost pickable object under a screen point, or nullptr.
  GameObject* pick(Vec2 screen) const;
  void dispatch();
  void forget(SlotId object);

 private:
  enum class Kind { Move, Down, Up };
  struct Event {
    Kind kind;
    Vec2 at;
  };
  void deliver(GameObject& o, int which);

  Engine& engine_;
  std::deque<Event> events_;
  Vec2 position_;
  bool down_ = false;
  bool dragging_ = false;  // a down was delivered; drags go to pressed_ from the next step
  ObjectRef pressed_;
  bool pendingBack_ = false;
  mutable std::vector<BoxCollider*> hits_;  // pick's scratch list, kept to spare allocations
  bool backThisStep_ = false;
};

}  // namespace sw
