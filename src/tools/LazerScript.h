#pragma once
// A laser that fades three wounds in turn: its third child is rubbed over the current wound,
// whose opacity drops by 0.01 a drag event while the bar fills, and the beam (child 1) shows
// from the first touch. After the third the stars burst again, the tube slides in and the
// laser leaves for good (it stays off screen).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/ToolModel.h"
#include "tools/ToolSteps.h"

namespace sw {

template <class T>
class Binder;

class LazerScript : public Component {
 public:
  ObjectRef StarParticles;
  ObjectRef WoundPointer;  // placed on the current wound
  ObjectRef Tube;          // the next tool
  ObjectRef Pbar;          // progress bar, child 0 the fill
  ObjectRef Wounds;        // sprites; child `count` is the one being faded
  Vec3 ScreenPoint;
  Vec3 Offset;
  int count = 0;           // the current wound
  bool IsDone = false;
  bool isDragging = false;  // drag latch

  static constexpr Vec3 kHome{2.61f, -2.98f, 0};
  static constexpr int kWounds = 3;
  static constexpr float kRubStep = 0.01f;
  static constexpr float kRestScale = 0.9f;
  static constexpr float kTubeX = 2.171205f;
  static constexpr float kLeaveSeconds = 0.5f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onComplete();

  static void bind(Binder<LazerScript>& b);

 private:
  bool sceneReady();
  GameObject& fill() { return Pbar->child(0); }
  void emptyFill() { fill().setLocalScale({1, 0, 1}); }
  void pointAtWound();

  ToolModel model_;
  tool_steps::SceneCheck scene_;
};

}  // namespace sw
