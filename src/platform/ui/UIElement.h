#pragma once
// The rectangle of a user-interface element inside its parent's (or its canvas's), set by
// anchors, pivot, anchored position and size delta, in canvas units:
//
//   anchor box  = parent rectangle between anchorMin and anchorMax (0..1 of each side)
//   size        = anchor box size + sizeDelta
//   pivot point = the anchor box point at `pivot`, moved by anchoredPosition
//   rectangle   = placed so that its own point at `pivot` is the pivot point
//
// The canvas lays its elements out after a step's updates and routines whenever something a
// layout reads has changed (and when asked): each element's object is moved so that its
// origin is the rectangle's centre, in its parent's local space, so the object's transform,
// children and colliders follow. An object
// in a canvas without a UIElement keeps its transform and passes its parent's rectangle on.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;
class Canvas;

class UIElement : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  /// Size of the rectangle at the last layout, in the object's local units (canvas units
  /// before its own scale).
  Vec2 size() const { return size_; }
  /// Computes the rectangle inside a parent rectangle of `parentSize`, moves the object to
  /// its centre (z kept) and resizes the object's button hit box. Returns the size.
  Vec2 layout(Vec2 parentSize);
  /// The rectangle in world space: centre and half sizes (rotation ignored).
  Rect worldRect() const;
  /// The canvas this element is drawn on (the nearest ancestor with a Canvas), or null.
  Canvas* canvas() const;

  static void bind(Binder<UIElement>& b);

 private:
  Vec2 size_{100, 100};
};

}  // namespace sw
