#pragma once
// The ice bag that cools its three swellings in any order and without a bar; after the third
// the next tool slides in, the stars go off and the bag leaves.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class DragIceBagM : public DragTool {
 public:
  ObjectRef bumps;          // the swellings; each active one is a hit zone
  ObjectRef bumsPointers;   // child i points at swelling i
  ObjectRef StarParticles;  // restarted at the end
  ObjectRef Lazer;          // the next tool
  bool isDone = false;
  int count = 0;            // swellings finished so far

  static constexpr Vec3 kHome{5.6f, -2.8f, 0};  // beside the face, not on the mouth
  static constexpr float kRestZ = -32;
  static constexpr int kSwellings = 3;
  static constexpr float kRubStep = 0.005f;
  static constexpr float kGoneBelow = 0.4f;  // a swelling this small is cooled
  static constexpr float kTurnSeconds = 0.3f;
  static constexpr float kSlideSeconds = 1;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onComplete();

  static void bind(Binder<DragIceBagM>& b);

 private:
  bool sceneFacts() override;
  void finish();

};

}  // namespace sw
