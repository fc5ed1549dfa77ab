#pragma once
// A syringe that treats a row of wounds in child order: for each one it is dragged onto the
// wound, the wound shrinks to nothing while the syringe's parts animate, and the syringe
// jumps back for the next; after the last wound it leaves and the laser slides in.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class InjectionCleaningScript : public DragTool {
 public:
  ObjectRef StarParticles;
  ObjectRef InjectionPointer;  // target pointer, placed on the current wound
  ObjectRef Lazer;             // the next tool
  ObjectRef Wounds;            // children: the wounds, treated in order
  bool IsDone = false;         // done flag
  bool isDragging = false;     // drag latch
  int count = 0;               // the current wound

  static constexpr Vec3 kHome{2.23f, -3.27f, 0};
  static constexpr float kLazerX = 2.61f;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onComplete();

  static void bind(Binder<InjectionCleaningScript>& b);

 private:
  GameObject& wound() const;
  void returnHome();

};

}  // namespace sw
