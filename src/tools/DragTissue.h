#pragma once
// A tissue pulled from its box and rubbed over two blood spots in turn. The tissue is a child
// of the box: let go, it jumps back into the box and its picture hides. The hint is the box's
// pulse. At the end the bandage slides in and the box slides out and is destroyed with it.
#include "tools/RubbingTool.h"

namespace sw {

template <class T>
class Binder;

class DragTissue : public RubbingTool {
 public:
  ObjectRef TissueBox;     // carries the hint; slides out at the end
  ObjectRef Blood;         // the two spots, cleaned in child order
  ObjectRef Bandage;       // the next tool
  ObjectRef DustPointers;  // child k marks spot k
  ObjectRef Particles;     // activated at the end
  int count = 0;           // the current spot

  static constexpr Vec3 kInBox{-0.09f, 0.1f, 0};  // local: over the middle of the box, where a child presses
  static constexpr int kSpots = 2;
  static constexpr float kSlideSeconds = 1;

  void onPointerDown() override;
  void onPointerUp() override;
  void onComplete();
  /// Destroys the tissue box (and the tissue in it).
  void DestroyTissue();

  static void bind(Binder<DragTissue>& b);

 protected:
  GameObject& rubBox() override { return gameObject(); }
  GameObject* currentSpot() override { return &Blood->child(count); }
  void spotClean() override;
  bool sceneFacts() override;
};

}  // namespace sw
