#pragma once
// Zooms the 2D camera on its own object by a fixed step per frame: in up to maxZoom, or out
// back to the normal size, then holds.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"

namespace sw {

template <class T>
class Binder;

enum class Zoom { zoomIn = 0, zoomOut = 1, none = 2 };

template <>
struct EnumNames<Zoom> {
  static constexpr std::array names{"zoomIn", "zoomOut", "none"};
};

class ZoomCamera : public Component {
 public:
  float zoomRate = 1.0f;     // the zoom factor last given to the camera
  float maxZoom = 0;         // zooming in stops once past this
  float zooming_Rate = 0;    // zoom factor change per frame
  Zoom Zooming = Zoom::none;

  void update() override;

  static void bind(Binder<ZoomCamera>& b);
};

}  // namespace sw
