#pragma once
// The screwdriver ends the bone surgery: one use per loose screw, in order. Each hit shows
// the working picture on the screw for 3 s, then the loose screw gives way to the tight one.
// After the last screw the retractor and the bone layer move back, the screwdriver slides
// out, the balloons and the next button appear, and the retractor leaves.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class DragScrewDriver : public DragTool {
 public:
  ObjectRef Pointer;          // target pointer and hit zone
  ObjectRef Screw;            // the loose screws, one use per child
  ObjectRef ScrewAfterTigt;   // the tight screws, one per loose screw, inactive until tightened
  ObjectRef ScrewDriverAnim;  // the working picture
  ObjectRef Retracter;
  ObjectRef BoneLayer;
  ObjectRef Baloons;
  ObjectRef Next;
  bool isCollide = false;
  bool isDrag = false;
  int count = 0;              // the current screw

  static constexpr Vec3 kHome{0, -3.3f, 0};
  static constexpr Vec3 kAnimFromTight{-0.95f, -0.53f, 0};
  static constexpr float kRestZ = -25;
  static constexpr float kLeavingZ = 3;
  static constexpr float kTurnSeconds = 3;
  static constexpr float kBackBy = 3.2f;
  static constexpr float kOutX = -kAsideX;  // out to the right, wholly off screen
  static constexpr float kLeaveSeconds = 2;
  static constexpr float kRetracterOutBy = -8;
  static constexpr float kEndSeconds = 0.7f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  /// 3 s after a hit: the screw is tight; ready for the next one, or the leaving after the last.
  void OpenDrag();
  void onComplete();
  void DestroyObject();

  static void bind(Binder<DragScrewDriver>& b);

 private:
  bool sceneFacts() override;

};

}  // namespace sw
