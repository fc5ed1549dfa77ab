#pragma once
// The eye dropper for two sore spots: laid on a spot it lets its drops fall and the spot
// fades by itself, a little every frame; it goes home for the second spot, and after that the
// magnifier slides in while the dropper flies off and is removed. Its fields DropsParticle,
// isDrag, isCollide and isDone (the current spot is fading) are EyeDropper's.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/EyeDropper.h"

namespace sw {

template <class T>
class Binder;

class DragEyeDroper : public EyeDropper {
 public:
  ObjectRef Wound;          // the spots
  ObjectRef Magnifier;      // the next tool
  ObjectRef Wpointers;      // child i marks spot i
  ObjectRef Dirt;       // the spot being treated
  ObjectRef Particles;  // burst at the end
  int count = 0;        // spots hit

  static constexpr int kSpots = 2;
  static constexpr float kRestZ = -42.85f;
  static constexpr Vec3 kOverSpot{0.8f, 2, 0};  // where it rests, from the spot
  static constexpr float kFadeStep = 0.0035f;   // per frame
  static constexpr float kLeaveSeconds = 0.5f;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void update() override;
  void onComplete();


  static void bind(Binder<DragEyeDroper>& b);

 private:
  bool sceneFacts() override;
};

}  // namespace sw
