#pragma once
// A 2D picture chosen by name from the sprite collection (the art folder, flat by file stem).
// The renderer draws it at the object's transform; the headless mode keeps the data only.
// When the object also has a MeshRenderer, that renderer's enabled flag hides or shows it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;

class SpriteRenderer : public Component {
 public:
  std::string sprite;          // picture name
  Color color;                 // tint, with opacity in alpha
  int sortingOrder = 0;        // higher draws on top
  bool flipX = false;
  bool flipY = false;
  Vec3 scale{1, 1, 1};         // picture scale, on top of the transform
  float pixelsPerUnit = 100;   // picture pixels per world unit

  /// Sets the picture by name (no check here: a missing picture draws the placeholder).
  void setSprite(std::string name) { sprite = std::move(name); }
  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
  /// False when a MeshRenderer on the object is disabled, or this component is.
  bool visible() const;

  static void bind(Binder<SpriteRenderer>& b);
};

}  // namespace sw
