#pragma once
// An ice bag that cools three swellings in a fixed order, rubbing each until it is gone while
// the bar fills; after the third the next tool slides in and the bag leaves.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class DragIceBag : public DragTool {
 public:
  ObjectRef bumps;         // the swellings; child `count` is the one being cooled
  ObjectRef bumsPointers;  // child i points at swelling i
  ObjectRef Lazer;         // the next tool
  ObjectRef Particles;     // the end burst
  ObjectRef Pbar;          // progress bar, child 0 the fill
  bool isDone = false;
  int count = 0;           // the current swelling

  static constexpr Vec3 kHome{5.6f, -3.05f, 0};  // beside the face, not on the mouth
  static constexpr float kRestZ = -32;
  static constexpr int kSwellings = 3;
  static constexpr float kRubStep = 0.01f;
  static constexpr float kTurnSeconds = 0.3f;
  static constexpr float kSlideSeconds = 1;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onComplete();

  static void bind(Binder<DragIceBag>& b);

 private:
  bool sceneFacts() override;
  GameObject& fill() { return Pbar->child(0); }
  void finish();

};

}  // namespace sw
