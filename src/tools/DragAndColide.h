#pragma once
// The generic drag tool, configured entirely in the scene: picked up where the finger
// touches it, it follows the finger and, on the first overlap with its hit zone, latches and
// makes a named call on its target object (at once, or after delayTime when a part of the
// tool stands in for it), with its Done sound. Released without a hit, it says "not there"
// and drifts back home.
//
// Two states: Free (isDragging false) and Latched (true). Latched, it ignores drag events and
// releases, and a pick-up only plays the sound and records home. Only a controller leaves
// Latched (re-arm: clear isDragging, set the next collisionObject and targetFunction).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

template <class T>
class Binder;

class DragAndColide : public DragTool {
 public:
  Quat startRotation;          // local rotation when the tool started; restored on return
  ObjectRef collidingObject;   // a part whose box stands in for the tool's own; enables delayTime
  ObjectRef collisionObject;   // the hit zone (re-armed by controllers)
  ObjectRef targetObject;      // receives the named calls
  std::string targetFunction;  // called on a hit (re-armed by controllers)
  std::string targetFunctionOnClick;  // called at pick-up; empty: none
  AudioClip Pressing;          // the pick-up sound
  AudioClip Done;              // the sound of the step it completes, at the hit; empty: none
  float XPos_moveOnActive = 0; // world x of the entry slide
  float rotationDegree_OnClick = 0;
  float delayTime = 0;         // seconds between a hit and the call, with collidingObject only
  float time = 0;              // seconds of the pick-up turn
  Vec3 startPosition;          // home: the world position at the latest pick-up
  bool isDragging = false;     // drag latch; controllers clear it to re-arm
  bool rotateFlag = false;
  bool sizeFlag = false;       // kept for the scenes; nothing reads it
  bool changeToolFlag = false; // in-hand look by picture swap instead of enlargement

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  /// The delayed half of a hit: flat scale, then the named call targetFunction on
  /// targetObject, both read now.
  void CallTargetFunction();

  static void bind(Binder<DragAndColide>& b);

 private:
  void hit();

  bool drifting_ = false;  // released without a hit; its home stays the one it drifts to
  bool hitInHand_ = false; // this hold made a hit (a controller may have re-armed it since)

};

}  // namespace sw
