#include "tools/BottelCapScript.h"

#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

namespace {

TweenRequest linear(TweenKind kind, Vec3 value, uint8_t axes, float seconds) {
  TweenRequest r;
  r.kind = kind;
  r.value = value;
  r.axes = axes;
  r.duration = seconds;
  r.ease = Ease::Linear;
  return r;
}

TweenRequest loop(TweenRequest r, LoopMode mode) {
  r.loop = mode;
  return r;
}

}  // namespace

void BottelCapScript::onPointerDown() {
  GameObject& cap = gameObject();
  ToolModel::setSound(cap, true);
  ToolModel::box(*PickerGameObject).setEnabled(true);
  model_.pickUp(cap, ScreenPoint, Offset);
  cap.setActive(false);  // opened for good: nothing can touch it again
  engine().tweens().start(*Picker, loop(linear(TweenKind::ScaleTo, {0.9f, 0.9f, 0}, AxisXY, 0.5f), LoopMode::PingPong));
}

void BottelCapScript::bind(Binder<BottelCapScript>& b) {
  b.field("ScreenPoint", &BottelCapScript::ScreenPoint);
  b.field("Offset", &BottelCapScript::Offset);
  b.field("Picker", &BottelCapScript::Picker);
  b.field("PickerGameObject", &BottelCapScript::PickerGameObject);
}

SW_REGISTER_COMPONENT(BottelCapScript);

}  // namespace sw
