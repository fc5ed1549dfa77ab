#pragma once
// A tappable user-interface element. Its hit box is a BoxCollider on the same object, sized
// to the element's rectangle at every layout and switched on only while the button is
// enabled, active and interactable, so pointer picking and the script's `tap` find it like
// any other collider. A tap is a pointer down on it and a release while the pointer still
// picks it; each action of `onClick` then runs in order (a method that takes an object gets
// `arg`, or the button's own object when `arg` is left out).
#include <vector>

#include "platform/components/Button.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;
class BoxCollider;

class UIButton : public Component {
 public:
  std::vector<CallAction> onClick;
  bool interactable = true;

  /// What a tap does: every action in order; one whose target is gone logs an error line
  /// and the next still runs.
  void click();
  /// Sizes the hit box to the element's rectangle (called by the layout).
  void fitHitBox(Vec2 size);
  /// The hit box on this object (added at awake when missing).
  BoxCollider* hitBox() const;

  void awake() override;
  void onEnable() override { syncHitBox(); }
  void onDisable() override;
  void update() override { syncHitBox(); }
  void onPointerDown() override;
  void onPointerUp() override;

  static void bind(Binder<UIButton>& b);

 private:
  void syncHitBox();
  bool pressed_ = false;
};

}  // namespace sw
