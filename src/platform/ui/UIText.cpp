#include "platform/ui/UIText.h"

#include "platform/core/Engine.h"
#include "platform/ui/UIElement.h"

namespace sw {

void UIText::awake() {
  if (!gameObject().getComponent<UIElement>()) engine().addComponent<UIElement>(gameObject());
}

void UIText::bind(Binder<UIText>& b) {
  b.field("text", &UIText::text);
  b.field("fontSize", &UIText::fontSize);
  b.field("color", &UIText::color);
  b.field("alignment", &UIText::alignment);
}

SW_REGISTER_COMPONENT(UIText);

}  // namespace sw
