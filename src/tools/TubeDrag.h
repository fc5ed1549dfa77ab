#pragma once
// The ointment tube: laid on each wound in turn, it rests there for 3 s while the wound fades,
// then goes home for the next one; after the last wound the stars burst, the tube goes away
// and the ice cube (waiting at its own home) is switched on.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class TubeDrag : public DragTool {
 public:
  ObjectRef StarParticles;  // burst at the end
  ObjectRef IceCube;        // the next tool, switched on where it waits
  ObjectRef NextButton;     // carried for the scenes; the tube never touches it
  ObjectRef TubePointer;    // placed on the current wound while held
  ObjectRef Wounds;         // the wounds, treated in child order
  ObjectRef Wound2;         // the wound being treated
  bool IsDone = false;
  bool isDragging = false;
  bool IsUpdate = false;  // the current wound is fading
  bool IsUpdate1 = false;
  bool IsUpdate2 = false;
  int count = 0;  // the current wound

  static constexpr Vec3 kHome{2.171205f, -3.62f, 0};
  static constexpr Vec3 kRestOnWound{0.6f, 0.8f, 0};  // from the pointer on the wound
  static constexpr float kHeldScale = 0.8f, kRestScale = 0.7f;
  static constexpr float kHeldZ = 52.6f;
  static constexpr float kPickSeconds = 0.1f, kReturnSeconds = 0.5f;
  static constexpr float kStaySeconds = 3;
  static constexpr float kFadeStep = 0.01f;  // per frame, unclamped

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void update() override;
  void OnComplete();

  static void bind(Binder<TubeDrag>& b);

 private:
  bool sceneFacts() override;
  void goHome();

};

}  // namespace sw
