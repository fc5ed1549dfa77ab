#include "platform/ui/UIText.h"

#include "platform/core/Engine.h"
#include "platform/ui/UIElement.h"

namespace sw {

void UIText::awake() {
  if (!gameObject().getComponent<UIElement>()) engine().addComponent<UIElement>(gameObject());
}

FittedText UIText::fitted(const MeasureLine& measure) const {
  const UIElement* element = getComponent<UIElement>();
  if (!element) return {text, fontSize};
  const Vec2 box = element->size();
  // A rectangle with no width yet (not laid out) would shrink every text to nothing.
  if (box.x <= 0) return {text, fontSize};
  return fitText(text, fontSize, box.x, box.y, measure);
}

void UIText::bind(Binder<UIText>& b) {
  b.field("text", &UIText::text);
  b.field("fontSize", &UIText::fontSize);
  b.field("color", &UIText::color);
  b.field("alignment", &UIText::alignment);
}

SW_REGISTER_COMPONENT(UIText);

}  // namespace sw
