#pragma once
// A bandage laid in two pieces: each spot of the pointer takes one piece. The first piece
// sends the tool home for another pick-up; the second ends the treatment: the tool, hidden,
// drifts up, then the Next button and the balloons come.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class DragSBandage : public DragTool {
 public:
  ObjectRef Pointer;       // each child is one spot with its own box and picture
  ObjectRef BandageApply;  // child j + 1 is the piece of spot j
  ObjectRef Baloons;
  ObjectRef Next;          // the scene's Next button
  ObjectRef Particles;     // kept for the scenes; nothing shows it
  bool isDone = false;     // set by the scene: no pick-up
  bool isDrag = false;     // drag latch, cleared by the next pick-up
  int count = 0;           // spots applied so far

  static constexpr Vec3 kHome{0, -3.91f, 0};
  static constexpr int kSpots = 2;
  /// The snap of each strip laid on its sting.
  static constexpr const char* kLaySound = "band_snap";
  static constexpr float kLeaveY = 0.7f;
  static constexpr float kLeaveSeconds = 1;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void ShowNextButton();

  static void bind(Binder<DragSBandage>& b);

 private:
  bool sceneFacts() override;
  void lay(int spot);

  bool finished_ = false;  // the last piece is on: the tool is only leaving now
};

}  // namespace sw
