/*
 * Computes an element's rectangle from its parent's size and applies it to the object's position
 * and button hit box. The stored size then serves worldRect(), so that result is as fresh as the
 * last layout.
 */
#include "platform/ui/UIElement.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"

namespace sw {

// For a strip along the top of a 1600 x 900 parent, take anchors (0, 1) to (1, 1), sizeDelta (-40,
// 100), pivot (0.5, 1) and anchoredPosition (0, -20). The size is 1560 x 100, the pivot point (0,
// 430) and the centre (0, 380).
Vec2 UIElement::layout(Vec2 parent) {
  const float minX = (anchorMin.x - 0.5f) * parent.x, minY = (anchorMin.y - 0.5f) * parent.y;
  const float maxX = (anchorMax.x - 0.5f) * parent.x, maxY = (anchorMax.y - 0.5f) * parent.y;
  size_ = {maxX - minX + sizeDelta.x, maxY - minY + sizeDelta.y};
  const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
  const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
  GameObject& o = gameObject();
  const Vec3 p = o.localPosition();
  o.setLocalPosition({pivotX + size_.x * (0.5f - pivot.x), pivotY + size_.y * (0.5f - pivot.y), p.z});
  if (auto* button = o.getComponent<UIButton>()) button->fitHitBox(size_);
  return size_;
}

Rect UIElement::worldRect() const {
  const Vec3 s = gameObject().lossyScale();
  // The position is the rectangle's centre only because layout() puts the origin there.
  return {gameObject().position(), {0.5f * size_.x * s.x, 0.5f * size_.y * s.y, 0}};
}

Canvas* UIElement::canvas() const {
  for (ObjectRef p = gameObject().parent(); GameObject* o = p.get(); p = o->parent())
    if (auto* c = o->getComponent<Canvas>()) return c;
  // The object's own canvas counts only when no ancestor has one.
  return gameObject().getComponent<Canvas>();
}

void UIElement::bind(Binder<UIElement>& b) {
  b.field("anchorMin", &UIElement::anchorMin);
  b.field("anchorMax", &UIElement::anchorMax);
  b.field("pivot", &UIElement::pivot);
  b.field("anchoredPosition", &UIElement::anchoredPosition);
  b.field("sizeDelta", &UIElement::sizeDelta);
}

SW_REGISTER_COMPONENT(UIElement);

}  // namespace sw
