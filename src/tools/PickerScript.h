#pragma once
// The cotton picker in three stages: take the cotton ball (child 1 shows it), dip it in the
// antiseptic bottle (the dip animation plays; AfterDip follows 5 s later and shows child 2,
// the soaked cotton), then rub the area until it is fully painted and the progress bar full;
// then the next tool slides in. Each stage enables the collider the next stage tests, which
// is what orders them. There is no drag latch: all three are tested on every drag event.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class PickerScript : public DragTool {
 public:
  ObjectRef StarParticles;
  ObjectRef Mask;          // a sprite drawn from order 0 once the tool starts
  ObjectRef Pbar;          // progress bar; child 0 the fill
  ObjectRef DetolPoint;    // target pointer of the rubbing stage
  ObjectRef Cotton;        // first hit zone
  ObjectRef Bottel;        // second hit zone
  ObjectRef CottonEffect;  // third hit zone; its opacity shows the rubbing
  ObjectRef Injection;     // the next tool
  bool isDragging = false; // never set
  bool IsDone = false;     // set when the dip has finished

  static constexpr float kDipSeconds = 5;
  static constexpr float kRubStep = 0.01f;
  static constexpr Vec3 kHome{2.21f, -4.01f, 0};
  static constexpr Vec3 kHomeAfterDip{-0.1299f, -3.86f, 0};
  static constexpr float kInjectionX = -0.24f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void AfterDip();

  static void bind(Binder<PickerScript>& b);
};

}  // namespace sw
