#pragma once
// The bone drill: one use per child of Holes, in order. Each hit grows that hole to full
// size while the drill waits beside it in the hand picture; openDrag then sends it home for
// the next hole, or after the last one slides it out while the rod tool slides in.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class DragDrill : public DragTool {
 public:
  ObjectRef Pointer;  // target pointer and hit zone
  ObjectRef Holes;    // one child per hole, in drilling order
  ObjectRef Rod;      // the next tool, inactive until the last hole is done
  int count = 0;      // the current hole
  bool isCollide = false;
  bool isDrag = false;

  static constexpr Vec3 kHome{0, -3.6f, 0};
  static constexpr Vec3 kBesideHole{1.25f, -0.15f, 0};
  static constexpr float kGrowSeconds = 2;
  static constexpr float kOutX = kAsideX;
  static constexpr float kSlideSeconds = 0.5f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  /// The end of a hole's growth: home for the next hole, or the hand-over after the last.
  void openDrag();
  void onComplete();

  static void bind(Binder<DragDrill>& b);

 private:
  bool sceneFacts() override;
  void backToRest();

};

}  // namespace sw
