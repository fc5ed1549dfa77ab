#pragma once
// What the five rubbing tools share (the blood and dirt cleaners, the two tissues, the wound
// laser): a spot is a box with a sprite whose opacity is its dirt. Every drag event in which the tool's rub box overlaps the current spot is a rub step:
// the spot loses 0.01 of opacity and the progress bar's fill grows by 0.01. The opacity is
// tested before it is lowered, so the event after the one that takes it to 0 or below finds
// the spot clean and runs the subclass's spot-clean step. No latch; isDone ends it all.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

class RubbingTool : public DragTool {
 public:
  ObjectRef Pbar;       // progress bar; child 0 the fill
  bool isDone = false;  // set for good at the finish

  static constexpr float kRubStep = 0.01f;
  static constexpr float kSlideOutX = kAsideX;

  /// An empty bar, and the scene check (one log line when the scene falls short).
  void start() override;
  void onPointerDrag() override;

 protected:
  /// The part whose box is rubbed over the spot.
  virtual GameObject& rubBox() = 0;
  /// The spot to rub now, or nullptr when there is none to rub.
  virtual GameObject* currentSpot() = 0;
  virtual void spotClean() = 0;
  /// The holders have the spots and pointers the tool counts; logs a line when not.
  bool sceneFacts() override = 0;
  /// A drag event that rubs nothing (no spot, or no overlap).
  virtual void offSpot() {}
  /// A drag event over the spot, before its rub step or clean step.
  virtual void onSpot() {}
  /// After each rub step.
  virtual void rubbed() {}

  /// The fill at local scale (1, 0, z): z 0 for an empty bar, 1 for one kept on show.
  void emptyFill(float z = 0);
  /// Empties the bar and hides it.
  void hideBar();
  /// The spot-clean step of the two-spot tissues: moves the pointer from spot 0 to spot 1
  /// and hides the bar, or after spot 1 hides its pointer and the bar. True after spot 1.
  bool nextOfTwoSpots(GameObject& pointers, int& count);

  // The tools with an in-hand picture (a cotton bud, a dabbing tissue):
  /// Pick-up: own picture hidden, `inHand` and the pointers shown.
  void holdInHand(GameObject& inHand, GameObject& pointers);
  /// Release: back home by a move, own picture shown, `inHand`, bar and pointers hidden,
  /// sound off.
  void putBack(GameObject& inHand, GameObject& pointers, Vec3 home);
  /// The finish: the stars burst, sound off, `next` comes in over 1 s while the tool leaves
  /// over 0.5 s; DestroyObect follows when the next tool is in place.
  void leaveFor(GameObject& next, GameObject& stars);
};

}  // namespace sw
