#pragma once
// A laser that fades three wounds in turn, rubbed like the cleaning tools: its third child is
// rubbed over the current wound, whose opacity drops by 0.01 a drag event while the bar
// fills, and the beam (child 1) shows from the first touch. After the third the stars burst
// again, the tube slides in and the laser leaves for good (it stays off screen).
//
// Scenes name the rubbing base's screenPoint, offset and isDone "ScreenPoint", "Offset" and
// "IsDone" on this tool.
#include "tools/RubbingTool.h"

namespace sw {

template <class T>
class Binder;

class LazerScript : public RubbingTool {
 public:
  ObjectRef StarParticles;
  ObjectRef WoundPointer;  // placed on the current wound
  ObjectRef Tube;          // the next tool
  ObjectRef Wounds;        // sprites; child `count` is the one being faded
  int count = 0;           // the current wound
  bool isDragging = false;  // drag latch, cleared by a pick-up

  static constexpr Vec3 kHome{2.61f, -2.98f, 0};
  static constexpr int kWounds = 3;
  static constexpr float kRestScale = 0.9f;
  static constexpr float kTubeX = 2.171205f;
  static constexpr float kLeaveSeconds = 0.5f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onComplete();

  static void bind(Binder<LazerScript>& b);

 protected:
  GameObject& rubBox() override { return gameObject().child(2); }
  GameObject* currentSpot() override { return count >= 0 && count < kWounds ? &Wounds->child(count) : nullptr; }
  void onSpot() override { gameObject().child(1).setActive(true); }
  void spotClean() override;
  bool sceneFacts() override;

 private:
  void pointAtWound();
};

}  // namespace sw
