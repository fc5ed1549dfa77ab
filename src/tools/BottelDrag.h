#pragma once
// A spray bottle rubbed over its spray spot until the progress bar is full, fading the wound
// picture as it goes; then the picker slides in.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class BottelDrag : public DragTool {
 public:
  ObjectRef Picker;           // the next tool
  ObjectRef Pbar;             // progress bar; child 0 the fill
  ObjectRef SprayPoint;       // target pointer and hit zone
  ObjectRef DrayerParticles;  // spray shown while held
  ObjectRef WoundOnHand;      // the wound picture that fades
  bool IsDone = false;        // never set
  bool isDragging = false;    // never set

  static constexpr float kRubStep = 0.01f;
  static constexpr Vec3 kHome{2.34f, -3.51f, 0};
  static constexpr float kPickerX = 2.03f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  static void bind(Binder<BottelDrag>& b);
};

}  // namespace sw
