#pragma once
// The pin picker with one target pointer per pin: each pointer goes when its pin is taken.
// At the end the stars burst and the next tool slides in. isCleaning selects the cleaning
// treatment's resting pose and the next tool's place.
#include "tools/SurgicalPicker.h"

namespace sw {

template <class T>
class Binder;

class DragPinPicker : public SurgicalPicker {
 public:
  ObjectRef Pointers;       // child k marks pin k; the holder is shown while held
  ObjectRef StarParticles;  // restarted at the end
  ObjectRef NextTool;       // inactive until the end
  bool isCleaning = false;

  static constexpr Vec3 kHome{0, -3.72f, 0};  // the whole tweezers show
  static constexpr Vec3 kCleaningHome{1.93f, -3.35f, 0};
  static constexpr float kTrayInX = -2.1f;
  static constexpr float kCleaningScale = 0.8f;
  static constexpr float kCleaningNextX = 2.23f;

  void onComplete() override;

  static void bind(Binder<DragPinPicker>& b);

 protected:
  Poses poses() const override;
  GameObject& heldMarker() const override { return *Pointers; }
  void tookPin(int k) override { Pointers->child(k).setActive(false); }
  void putBackPin(int k) override { Pointers->child(k).setActive(true); }
  bool extraSceneFacts() override;
};

}  // namespace sw
