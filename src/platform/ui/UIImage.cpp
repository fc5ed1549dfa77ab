/*
 * Makes sure a UIImage always has a UIElement to take its rectangle from, and registers its three
 * editable fields by name.
 */
#include "platform/ui/UIImage.h"

#include "platform/core/Engine.h"
#include "platform/ui/UIElement.h"

namespace sw {

void UIImage::awake() {
  if (!gameObject().getComponent<UIElement>()) engine().addComponent<UIElement>(gameObject());
}

void UIImage::bind(Binder<UIImage>& b) {
  b.field("sprite", &UIImage::sprite);
  b.field("color", &UIImage::color);
  b.field("preserveAspect", &UIImage::preserveAspect);
}

SW_REGISTER_COMPONENT(UIImage);

}  // namespace sw
