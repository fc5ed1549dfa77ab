#pragma once
// A syringe that injects a swelling: dragged onto the pointer shown on the swelling, it turns
// into place, its plunger part moves, its fill empties and the swelling shrinks away, then it
// flies off screen. Completed injections are counted for the whole run
// (GameManager.injection_Counter); from the second one on the scene's Next button slides in
// with balloons. At the end the component removes itself, so the syringe is done for good.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class DragInjection : public DragTool {
 public:
  ObjectRef InjectionCollider;  // the part whose box is tested against Pointer
  ObjectRef Pullar;             // the part that moves during the injection
  ObjectRef Filler;             // the fill, emptied during the injection
  ObjectRef Pointer;            // target pointer and hit zone
  ObjectRef Bump;               // the swelling; the pointer is placed on it
  ObjectRef StarParticle;
  ObjectRef Baloons;
  ObjectRef Next;               // the scene's Next button, slid in at the end
  float posx = 0;               // home position
  float posy = 0;
  bool isDrag = false;          // drag latch
  bool isFill = false;          // kept for the scenes; nothing reads it
  bool iscollide = false;       // done flag

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void injectPatient();
  void MoveOut();
  void onComplete();

  static void bind(Binder<DragInjection>& b);
};

}  // namespace sw
