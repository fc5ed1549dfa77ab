/*
 * Turns a press and release on one object into a run of actions, and keeps the object's collider
 * in step with the button's state. syncHitBox() runs at awake, on enable, on every update and
 * after each layout, so a change to `interactable` reaches the collider without a setter.
 */
#include "platform/ui/UIButton.h"

#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/UIElement.h"

namespace sw {

void UIButton::awake() {
  GameObject& o = gameObject();
  // The element must exist before the box, which takes its first size from it.
  if (!o.getComponent<UIElement>()) engine().addComponent<UIElement>(o);
  if (!o.getComponent<BoxCollider>()) {
    auto& box = engine().addComponent<BoxCollider>(o);
    const Vec2 s = o.getComponent<UIElement>()->size();
    box.size = {s.x, s.y, 0.01f};
  }
  syncHitBox();
}

BoxCollider* UIButton::hitBox() const { return gameObject().getComponent<BoxCollider>(); }

void UIButton::fitHitBox(Vec2 size) {
  if (BoxCollider* box = hitBox()) {
    box->center = {0, 0, 0};
    box->size = {size.x, size.y, 0.01f};
  }
  syncHitBox();
}

void UIButton::syncHitBox() {
  if (BoxCollider* box = hitBox()) {
    // Compared first, so setEnabled() is called only on a real change, although this runs every
    // update.
    const bool on = isActiveAndEnabled() && interactable;
    if (box->enabled() != on) box->setEnabled(on);
  }
}

void UIButton::onDisable() {
  // Forgets a press in progress, so a release after the button is enabled again does not click.
  pressed_ = false;
  // The object may be going away as a whole; a disabled button on a live object stops
  // catching touches at once.
  if (BoxCollider* box = hitBox(); box && box->enabled() && gameObject().activeInHierarchy()) box->setEnabled(false);
}

void UIButton::onPointerDown() { pressed_ = interactable; }

void UIButton::onPointerUp() {
  if (!pressed_) return;
  // Cleared before the checks, so one press gives at most one click, even when the release lands
  // elsewhere.
  pressed_ = false;
  PointerInput& input = engine().input();
  if (!interactable || input.pick(input.screenPosition()) != &gameObject()) return;
  click();
}

void UIButton::click() {
  const ObjectRef self = gameObject().ref();
  const std::vector<CallAction> actions = onClick;  // an action may rewire this button
  for (const CallAction& a : actions) {
    const ObjectRef arg = a.arg.id().isNull() ? self : a.arg;
    // The target is dereferenced inside the guarded call, so a missing one ends only its own
    // action.
    engine().guarded(this, "onClick " + a.method, [&] { engine().sendMessage(*a.target, a.method, arg); });
  }
}

void UIButton::bind(Binder<UIButton>& b) {
  b.field("onClick", &UIButton::onClick);
  b.field("interactable", &UIButton::interactable);
}

SW_REGISTER_COMPONENT(UIButton);

}  // namespace sw
