#pragma once
// The rod tool: one use per child of Rods, in order. Each hit shows that rod in the bone and
// drops the tool below the screen; it rises again for the next rod, or after the last one
// waits there while the screw tool slides in, then goes.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/ToolModel.h"
#include "tools/ToolSteps.h"

namespace sw {

template <class T>
class Binder;

class DragRod : public Component {
 public:
  Vec3 screenPoint;
  Vec3 offset;
  ObjectRef Pointer;  // target pointer and hit zone
  ObjectRef Rods;     // one inactive child per rod, in order
  ObjectRef Screw;    // the next tool, inactive until the last rod is set
  bool isCollide = false;
  bool isDrag = false;
  int count = 0;      // the current rod

  static constexpr Vec3 kHome{0, -4.13f, 0};
  static constexpr Vec3 kHitAt{0, -6, 0};
  static constexpr float kHeldZ = 65;
  static constexpr float kHeldScale = 1.2f;
  static constexpr float kSlideSeconds = 0.5f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  /// The end of the rise after a hit: home and ready for the next rod.
  void OpenDrag();
  void onComplete();

  static void bind(Binder<DragRod>& b);

 private:
  bool sceneReady();
  void rest();

  ToolModel model_;
  tool_steps::SceneCheck scene_;
};

}  // namespace sw
