#pragma once
// The spray that knocks down three bees. A bee under the spray stops flapping while the spray
// stands at its spraying spot with its cloud (child 0) on; 3 s later the bee falls away and
// the spray goes home for the next one. After the third the spray goes, the stars come and
// the picker, the antiseptic bottle and the cotton slide in.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class BeeSpray : public DragTool {
 public:
  ObjectRef StarParticles;  // shown at the end
  ObjectRef Cotton;         // next tools, slid in at the end
  ObjectRef picker;
  ObjectRef DetolBottel;
  ObjectRef Bees;           // every child a hit zone with an animation player
  ObjectRef Bee;            // the bee hit last
  int count = 0;            // bees finished before the current one
  bool IsDone = false;      // from a bee hit until that bee falls
  bool isDragging = false;  // drag latch

  static constexpr Vec3 kHome{2.32f, -3.2f, 0};
  static constexpr Vec3 kSprayingAt{1.05f, 0.84f, 0};
  static constexpr int kBees = 3;
  static constexpr float kHeldTurn = 45;
  static constexpr float kRestScale = 0.7f;
  static constexpr float kSlideSeconds = 0.7f;
  static constexpr float kFallSeconds = 0.5f;
  static constexpr float kFallenY = -8;
  static constexpr float kStunSeconds = 3;
  static constexpr float kPickerX = 2.32f;
  static constexpr float kBottleX = 1.88f;
  static constexpr float kCottonX = 1.52f;
  static constexpr float kBottleSeconds = 0.5f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void OnComplete();

  static void bind(Binder<BeeSpray>& b);

 private:
  bool sceneFacts() override;
  bool sprayed(const GameObject& bee) const;
  void rest();

  std::vector<ObjectRef> sprayed_;  // a fallen bee stays a box on the way down: it counts once
};

}  // namespace sw
