#pragma once
// The mouth opener, used twice. Each use is a drag onto the target pointer: the first sets
// retractor 0 and the opener goes home (OpenDrag readies the second use); the second sets
// retractor 1 and the opener vanishes, then OpenSkin spreads the two retractors while the
// opening grows, and onComplete bursts the stars and slides the picker in. The opener's
// picture is mirrored at the first hit and stays so.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class DragOpener : public DragTool {
 public:
  ObjectRef Pointer;       // target pointer and hit zone
  ObjectRef Retracters;    // child 0 set by the first use, child 1 by the second
  ObjectRef StarParticle;  // restarted when the opening is done
  ObjectRef Mouth;         // the opening, grown to scale 1; its sound starts when enabled
  ObjectRef Picker;        // the next tool
  int count = 1;           // the use that comes next: 1 or 2
  bool isDrag = false;     // drag latch
  bool iscollide = false;  // done flag

  static constexpr Vec3 kHome{0, -3.4f, 0};        // x and y; the depth is kept
  static constexpr Vec3 kHitAt{0, -6.7f, 0};
  static constexpr float kHiddenY = -6;
  static constexpr Vec3 kSecondPointer{-1.33f, -0.19f, 0};
  static constexpr float kSpreadX = 2.64f;
  static constexpr float kSpreadSeconds = 2;
  static constexpr float kDoneAfter = 1.5f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  /// The end of the return after the first use: readies the second.
  void OpenDrag();
  /// The end of the hidden opener's move after the second use: the opening spreads.
  void OpenSkin();
  void onComplete();

  static void bind(Binder<DragOpener>& b);

 private:
  bool sceneFacts() override;

};

}  // namespace sw
