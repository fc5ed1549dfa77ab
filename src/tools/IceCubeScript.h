#pragma once
// An ice cube rubbed over the effect picture on the patient: the picture fades while the bar
// fills; when it is full the cube, bar and picture go and the balloons, Next button and stars
// come. Let go, the cube jumps back to its place.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class IceCubeScript : public DragTool {
 public:
  ObjectRef StarParticles;
  ObjectRef IcePointer;   // target pointer
  ObjectRef baloons;
  ObjectRef nextbutton;   // the scene's Next button
  ObjectRef Pbar;         // progress bar, child 0 the fill
  ObjectRef D8Effect;     // fading sprite; its box is the hit zone
  bool IsDone = false;      // set by the scene: selects the place a release jumps to
  bool isDragging = false;  // set by the scene: drag latch

  static constexpr Vec3 kHome{2.22f, -3.44f, 0};
  static constexpr Vec3 kHomeWhenDone{-0.1299f, -3.86f, 0};
  static constexpr float kRubStep = 0.01f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  static void bind(Binder<IceCubeScript>& b);

 private:
  bool sceneFacts() override;
  GameObject& fill() { return Pbar->child(0); }

  bool finished_ = false;  // the bar is full: the end has been shown
};

}  // namespace sw
