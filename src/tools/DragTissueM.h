#pragma once
// The twin of DragTissue that dabs two water spots: held, it shows its in-hand picture,
// whose box is the rub box; let go, it moves home. At the end the stars burst, the cotton bud
// slides in and the tissue slides out and is destroyed.
#include "tools/RubbingTool.h"

namespace sw {

template <class T>
class Binder;

class DragTissueM : public RubbingTool {
 public:
  ObjectRef Water;            // the two spots
  ObjectRef CottonBud;        // the next tool
  ObjectRef TissueAfterPick;  // in-hand picture; its box is rubbed over the spots
  ObjectRef StarParticles;    // restarted at the end
  ObjectRef Pointers;         // child k marks spot k
  int count = 0;              // the current spot

  static constexpr Vec3 kHome{0, -3.65f, 0};  // high enough that the whole tissue shows
  static constexpr int kSpots = 2;

  void onPointerDown() override;
  void onPointerUp() override;
  void onComplete();

  static void bind(Binder<DragTissueM>& b);

 protected:
  GameObject& rubBox() override { return *TissueAfterPick; }
  GameObject* currentSpot() override { return &Water->child(count); }
  void spotClean() override;
  bool sceneFacts() override;
};

}  // namespace sw
