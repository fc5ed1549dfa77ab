#pragma once
// A picture filling its element's rectangle: the named picture `sprite`, or the override
// sprite when one is set (a picture made at run time, PictureStore.h). Drawn while the
// component is enabled and its object active; `color` tints it, alpha included.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PictureStore.h"

namespace sw {

template <class T>
class Binder;

class UIImage : public Component {
 public:
  std::string sprite;  // picture name in the art collection; empty draws nothing
  Color color;
  bool preserveAspect = false;  // fit the picture inside the rectangle instead of stretching

  /// The run-time sprite shown instead of `sprite` (empty when none).
  const UISprite& overrideSprite() const { return override_; }
  void setOverrideSprite(UISprite s) { override_ = std::move(s); }
  void clearOverrideSprite() { override_ = {}; }
  /// What the window draws: the override sprite's picture name, else `sprite`.
  const std::string& pictureName() const { return override_.empty() ? sprite : override_.name(); }

  /// Gives the object a UIElement when it has none.
  void awake() override;

  static void bind(Binder<UIImage>& b);

 private:
  UISprite override_;
};

}  // namespace sw
