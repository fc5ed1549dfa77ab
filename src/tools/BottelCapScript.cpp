/*
 * Handles the single touch that opens the cap: the cap sounds, the picker becomes touchable and
 * starts pulsing, and the cap deactivates itself.
 */
#include "tools/BottelCapScript.h"

#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

void BottelCapScript::onPointerDown() {
  GameObject& cap = gameObject();
  ToolModel::setSound(cap, true);
  // The collider and the pulse go through two separate references, so a scene must set both.
  ToolModel::box(*PickerGameObject).setEnabled(true);
  grab();
  cap.setActive(false);  // opened for good: nothing can touch it again
  // Only x and y are driven, so the 0 given for z flattens nothing.
  engine().tweens().start(*Picker, withLoop(linearTween(TweenKind::ScaleTo, {0.9f, 0.9f, 0}, AxisXY, 0.5f), LoopMode::PingPong));
}

void BottelCapScript::bind(Binder<BottelCapScript>& b) {
  b.field("ScreenPoint", &BottelCapScript::screenPoint);
  b.field("Offset", &BottelCapScript::offset);
  b.field("Picker", &BottelCapScript::Picker);
  b.field("PickerGameObject", &BottelCapScript::PickerGameObject);
}

SW_REGISTER_COMPONENT(BottelCapScript);

}  // namespace sw
