#pragma once
// What the rod and screw tools share: one use per child of a holder, in order. Each hit shows
// that child in the bone and drops the tool below the screen; it rises again for the next
// use, or after the last one waits there while the next tool slides in, then goes.
// Subclasses name the holder and the next tool, and say whether the tool turns in the hand.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

class PlacingTool : public DragTool {
 public:
  ObjectRef Pointer;  // target pointer and hit zone
  bool isCollide = false;
  bool isDrag = false;
  int count = 0;      // the current use

  static constexpr Vec3 kHome{0, -3.8f, 0};
  static constexpr Vec3 kHitAt{0, -6, 0};
  static constexpr float kHeldScale = 1.2f;
  static constexpr float kSlideSeconds = 0.5f;
  /// A small click as each piece goes in: the step is done, and heard.
  static constexpr const char* kPlacedSound = "pebble_clink";

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  /// The end of the rise after a hit: home and ready for the next use.
  void OpenDrag();
  void onComplete();

 protected:
  /// The holder whose children are placed one by one, and its field name for the scene check.
  virtual const ObjectRef& placed() const = 0;
  virtual const char* placedField() const = 0;
  /// The next tool, brought in after the last use.
  virtual const ObjectRef& nextTool() const = 0;
  /// The z angle the tool takes in the hand; none when it keeps its pose.
  virtual std::optional<float> heldTurn() const = 0;

 private:
  bool sceneFacts() override;
  void rest();

};

}  // namespace sw
