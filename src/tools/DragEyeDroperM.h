#pragma once
// The tap-to-drop twin of the eye dropper: laid on a spot, it waits for the player to tap its
// bulb (child 0); each tap lets one drop fall, and each drop takes a quarter of the spot's
// opacity. After the second spot the stars, balloons and Next button come and the dropper
// flies off and is removed. Child 1 shows while it is in place; child 2 goes with the first
// clean spot. DropsParticle, isDrag, isCollide and isDone (set by FadingRedEye; nothing reads
// it) are EyeDropper's.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/EyeDropper.h"

namespace sw {

template <class T>
class Binder;

class DragEyeDroperM : public EyeDropper {
 public:
  ObjectRef Wounds;         // the spots
  ObjectRef StarParticles;  // restarted at the end
  ObjectRef Wound;          // the spot being treated
  ObjectRef Pointers;       // child i marks spot i
  ObjectRef Next;           // the scene's Next button
  ObjectRef Baloons;
  int Wcount = 0;       // spots finished

  static constexpr int kSpots = 2;
  static constexpr float kRestZ = -43.3f;
  static constexpr Vec3 kOverSpot{0.7f, 2, 0};  // where it rests, from the spot
  static constexpr Vec3 kDropAtTip{-0.5422881f, -0.6534299f, 0};  // the drop's local home
  static constexpr float kDropStep = 0.25f;  // opacity one drop takes
  static constexpr float kFallSeconds = 0.3f, kLeaveSeconds = 0.5f;
  static constexpr float kNextX = 2.55f;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onDroperClick();
  void stopparticle();
  void onComplete();

  /// The bulb's tap button, on or off: its Button and its box together, so that away from a
  /// spot a finger on the bulb picks up the dropper itself.
  void setTapButton(bool on);

  static void bind(Binder<DragEyeDroperM>& b);

 private:
  bool sceneFacts() override;

};

}  // namespace sw
