#pragma once
// A screen-filling user-interface canvas with a scaler: the canvas is `referenceResolution`
// units in size when the screen has that shape, and keeps the screen's shape otherwise,
// matching width (0), height (1) or between (matchWidthOrHeight). It sits `planeDistance`
// world units in front of the main camera and covers exactly what the camera shows; its
// object's scale turns canvas units into world units, so children work in canvas units.
//
// The window draws canvas elements (UIImage, UIText) with the canvas's `sortingOrder`, in
// hierarchy order (later on top): see docs/ui-canvas.md.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;
class BoxCollider;
class GameObject;
class UIButton;
class UIElement;

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1600, 900};
  float matchWidthOrHeight = 0.5f;
  float planeDistance = 1;  // world units in front of the camera
  int sortingOrder = 1000;

  /// The canvas size in canvas units and the screen pixels per canvas unit, as of the last
  /// layout.
  Vec2 size() const { return size_; }
  float scaleFactor() const { return scaleFactor_; }
  /// Places the canvas over the camera and lays out every element under it.
  void layoutNow();

  void start() override { layoutNow(); }
  /// Places the canvas, and lays its elements out again only when a layout would move or
  /// resize something (see placedStill()).
  void onGUI() override;

  static void bind(Binder<Canvas>& b);

 private:
  // An element as the last layout left it: what it read and what it wrote.
  struct Placed {
    UIElement* element;
    UIButton* button;  // its object's first UIButton, if any
    BoxCollider* box;  // that button's hit box, if any
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 at;  // the local x and y it gave its object
  };

  void place();
  void layoutChildren(GameObject& parent, Vec2 parentSize);
  /// True when laying out now would change nothing: the same objects and components under
  /// the canvas, the same canvas size, and every element's fields, position and hit box as
  /// the last layout left them.
  bool placedStill() const;

  Vec2 size_{1600, 900};
  float scaleFactor_ = 1;
  std::vector<Placed> placed_;
  Vec2 placedSize_;
  uint64_t placedStructure_ = 0;
  bool placedValid_ = false;
};

}  // namespace sw
