#pragma once
// A tappable button on an object with a BoxCollider. A tap is a pointer down on the button
// and a release while the pointer still picks it (a finger that slides off and lets go does
// nothing). On a tap the click sound plays and each action of `onClick` runs in order.
// While held, the object shrinks by `pressedScale`, so every press answers visibly.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;

/// One wired call: `method` by name on every component of `target` (a named call). Methods
/// that take an object get `arg`, or the button's own object when `arg` is not given.
struct CallAction {
  ObjectRef target;
  std::string method;
  ObjectRef arg;
};

/// {"target": {"ref": id}, "method": "Play", "arg": {"ref": id}}; "arg" may be left out.
template <>
struct FieldTraits<CallAction> {
  static const char* typeName() { return "call"; }
  static void read(const nlohmann::json& j, CallAction& out, LoadContext& ctx);
  static nlohmann::json write(const CallAction& a);
};

class Button : public Component {
 public:
  std::vector<CallAction> onClick;
  float pressedScale = 0.92f;  // local scale factor while held; 1: no change
  AudioClip clickSound;        // optional

  /// What a tap does: the click sound, then every action in order. An action whose target is
  /// gone logs an error line and the next action still runs.
  void click();
  bool isPressed() const { return pressed_; }

  void onPointerDown() override;
  void onPointerUp() override;
  void update() override;
  void onDisable() override;

  static void bind(Binder<Button>& b);

 private:
  void release();

  bool pressed_ = false;
  Vec3 restScale_;     // local scale before the press
  Vec3 pressedValue_;  // what the press set, to see whether anyone changed it since
};

}  // namespace sw
