#pragma once
// A bandage strip: dragged onto its pointer it lays the small bandage on the patient in one
// go, shows its burst and is gone.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class DragBandage : public DragTool {
 public:
  ObjectRef Pointer;       // target pointer; its box is the hit zone
  ObjectRef BandageApply;  // the bandage shown on the patient
  ObjectRef SmallBandage;  // slides into place (the next tool)
  ObjectRef Particles;     // the end burst

  static constexpr Vec3 kHome{0, -3.05f, 0};  // standing upright, the whole plaster shows
  static constexpr float kRestZ = 79;
  static constexpr float kTurnSeconds = 0.3f;
  static constexpr float kSlideSeconds = 0.5f;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  static void bind(Binder<DragBandage>& b);

 private:
  bool applied_ = false;  // the object's destruction waits for the frame's end
};

}  // namespace sw
