#include "effects/ZoomCamera.h"

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"

namespace sw {

// The limit is tested before the step, so the last step may pass it by less than one
// zooming_Rate; after that the test fails and the zoom holds there.
void ZoomCamera::update() {
  const bool in = Zooming == Zoom::zoomIn && !(zoomRate > maxZoom);
  const bool out = Zooming == Zoom::zoomOut && zoomRate > 1.0f;
  if (!in && !out) return;
  auto* cam = getComponent<Camera>();
  if (!cam) throw MissingReference("\"" + gameObject().name() + "\" has no Camera");
  zoomRate += in ? zooming_Rate : -zooming_Rate;
  cam->zoomFactor = zoomRate;
}

void ZoomCamera::bind(Binder<ZoomCamera>& b) {
  b.field("zoomRate", &ZoomCamera::zoomRate);
  b.field("maxZoom", &ZoomCamera::maxZoom);
  b.field("zooming_Rate", &ZoomCamera::zooming_Rate);
  b.field("Zooming", &ZoomCamera::Zooming);
}

SW_REGISTER_COMPONENT(ZoomCamera);

}  // namespace sw
