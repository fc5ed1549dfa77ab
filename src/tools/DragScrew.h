#pragma once
// The screw tool: one use per child of Screw, in order. Each hit shows that loose screw in
// place and drops the tool below the screen; it rises again for the next screw, or after the
// last one waits there while the screwdriver slides in, then goes.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/ToolModel.h"
#include "tools/ToolSteps.h"

namespace sw {

template <class T>
class Binder;

class DragScrew : public Component {
 public:
  Vec3 screenPoint;
  Vec3 offset;
  ObjectRef Pointer;      // target pointer and hit zone
  ObjectRef Screw;        // one inactive loose screw per child, in order (the screwdriver's too)
  ObjectRef ScrewDriver;  // the next tool, inactive until the last screw is placed
  bool isCollide = false;
  bool isDrag = false;
  int count = 0;          // the current screw

  static constexpr Vec3 kHome{0, -4.13f, 0};
  static constexpr Vec3 kHitAt{0, -6, 0};
  static constexpr float kHeldScale = 1.2f;
  static constexpr float kSlideSeconds = 0.5f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  /// The end of the rise after a hit: home and ready for the next screw.
  void OpenDrag();
  void onComplete();

  static void bind(Binder<DragScrew>& b);

 private:
  bool sceneReady();
  void rest();

  ToolModel model_;
  tool_steps::SceneCheck scene_;
};

}  // namespace sw
