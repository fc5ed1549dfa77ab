#pragma once
// A cotton bud rubbed over three dirt spots in turn; one pointer moves from spot to spot and
// the bar stays shown, empty, between them. Held, it shows its in-hand picture, whose box is
// the rub box. At the end the stars burst, the next tool slides in and the bud slides out and
// is destroyed.
#include "tools/RubbingTool.h"

namespace sw {

template <class T>
class Binder;

class DragDirtCleaner : public RubbingTool {
 public:
  ObjectRef Dirt;           // the three spots
  ObjectRef BudAfterPick;   // in-hand picture; its box is rubbed over the spots
  ObjectRef NextTool;
  ObjectRef Pointers;       // child 0: the one pointer, moved to the current spot
  ObjectRef StarParticles;  // restarted at the end
  int count = 0;            // the current spot

  static constexpr Vec3 kHome{0, -3.92f, 0};
  static constexpr int kSpots = 3;

  void onPointerDown() override;
  void onPointerUp() override;
  void onComplete();

  static void bind(Binder<DragDirtCleaner>& b);

 protected:
  GameObject& rubBox() override { return *BudAfterPick; }
  GameObject* currentSpot() override { return &Dirt->child(count); }
  void spotClean() override;
  bool sceneFacts() override;
};

}  // namespace sw
