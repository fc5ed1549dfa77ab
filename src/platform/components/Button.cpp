/*
 * Runs a button from press to action and reads and writes its list of calls. A press shrinks the
 * object, and letting go restores it and clicks if the pointer is still over it. The press can
 * also end without a click, through update() or onDisable(), so release() does nothing when no
 * press is held.
 */
#include "platform/components/Button.h"

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"

namespace sw {

using nlohmann::json;

void FieldTraits<CallAction>::read(const json& j, CallAction& out, LoadContext& ctx) {
  if (!j.is_object()) throwFieldType("a call {\"target\", \"method\"}", j);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "method" && it.key() != "arg" && it.key() != "comment")
      throw DataError("unknown key \"" + it.key() + "\"");
  CallAction a;
  if (!j.contains("target") || j["target"].is_null()) throw DataError("a call needs \"target\"");
  try {
    FieldTraits<ObjectRef>::read(j["target"], a.target, ctx);
  } catch (const DataError& e) {
    throw DataError(std::string("target: ") + e.what());
  }
  if (!j.contains("method") || !j["method"].is_string() || j["method"].get_ref<const std::string&>().empty())
    throw DataError("a call needs \"method\", a method name");
  a.method = j["method"].get<std::string>();
  if (j.contains("arg")) {
    try {
      FieldTraits<ObjectRef>::read(j["arg"], a.arg, ctx);
    } catch (const DataError& e) {
      throw DataError(std::string("arg: ") + e.what());
    }
  }
  // Assigned last, so a fault in any part leaves `out` unchanged.
  out = std::move(a);
}

json FieldTraits<CallAction>::write(const CallAction& a) {
  json j = {{"target", FieldTraits<ObjectRef>::write(a.target)}, {"method", a.method}};
  if (!a.arg.id().isNull()) j["arg"] = FieldTraits<ObjectRef>::write(a.arg);
  return j;
}

void Button::click() {
  if (!clickSound.empty()) {
    engine().trace().emit("sound", {{"object", gameObject().name()}, {"clip", clickSound.name}});
    if (AudioBackend* audio = engine().services().audio) audio->play(id(), gameObject().name(), clickSound.name, false, 1);
  }
  const ObjectRef self = gameObject().ref();
  // A copy: an action may rewire this button.
  const std::vector<CallAction> actions = onClick;
  for (const CallAction& a : actions) {
    // A call without an argument passes the button's own object.
    const ObjectRef arg = a.arg.id().isNull() ? self : a.arg;
    // Each call is guarded separately, under a label that names its method.
    engine().guarded(this, "onClick " + a.method, [&] { engine().sendMessage(*a.target, a.method, arg); });
  }
}

void Button::onPointerDown() {
  // A second press without a release must restore the scale first. Otherwise, with scale 1 and
  // pressedScale 0.9, the rest scale would be taken as 0.9 and the button would shrink to 0.81.
  if (pressed_) release();
  pressed_ = true;
  restScale_ = gameObject().localScale();
  // Remembered so that release() can tell whether the scale is still the one set here.
  pressedValue_ = restScale_ * pressedScale;
  gameObject().setLocalScale(pressedValue_);
}

void Button::release() {
  if (!pressed_) return;
  pressed_ = false;
  // Someone else (a tween, an effect) took over the scale meanwhile: leave theirs.
  if (gameObject().localScale() == pressedValue_) gameObject().setLocalScale(restScale_);
}

void Button::onPointerUp() {
  // A press that update() or onDisable() has already ended gives no click.
  if (!pressed_) return;
  release();  // first, so the hit test sees the button at its full size
  PointerInput& input = engine().input();
  // Letting go over another object, or over none, cancels the click.
  if (input.pick(input.screenPosition()) != &gameObject()) return;
  click();
}

void Button::update() {
  // A release the button never got (its collider was switched off while held) still lets go.
  if (pressed_ && engine().input().pressedObject() != gameObject().ref()) release();
}

void Button::onDisable() { release(); }

void Button::bind(Binder<Button>& b) {
  b.field("onClick", &Button::onClick);
  b.field("pressedScale", &Button::pressedScale);
  b.field("clickSound", &Button::clickSound);
}

SW_REGISTER_COMPONENT(Button);

}  // namespace sw
