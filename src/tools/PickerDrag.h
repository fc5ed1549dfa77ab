#pragma once
// The twin of PickerScript: take the cotton, dip it (releases are ignored while the dip
// runs; AfterDip follows 3 s later), then rub until the progress bar is full, which fades the
// rubbed area. The next tool, when the scene gives one, slides in at the end.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class PickerDrag : public DragTool {
 public:
  ObjectRef StarParticles;
  ObjectRef DetolPoint;
  ObjectRef PerfumeBottel;  // the next tool; may be unset
  ObjectRef Pbar;
  bool IsDone = false;      // set when the dip has finished
  bool isDragging = false;  // never set
  ObjectRef Cotton;
  ObjectRef Bottel;
  ObjectRef CottonEffect;
  bool isMouseUp = false;   // a dip is running: releases are ignored

  static constexpr float kDipSeconds = 3;
  static constexpr float kRubStep = 0.01f;
  static constexpr Vec3 kHome{2.51f, -2.73f, 0};
  static constexpr Vec3 kHomeAfterDip{2.04f, -3.58f, 0};
  static constexpr float kNextToolX = 1.88f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void AfterDip();

  static void bind(Binder<PickerDrag>& b);
};

}  // namespace sw
