#pragma once
// What the three pin pickers share: a pick-and-drop tool with no drag latch. While it is
// dragged its tip (pickerCollider) takes a pin (the pin goes, PickerAfterPick shows the
// picker holding it) and drops it over the tray (the next tray picture shows). After the
// drop of the last pin the picker finishes once: its subclass slides it and the tray out,
// brings the next tool in, and DestroyObect removes tray and picker once it is in place.
// While held the tray waits at its pick-up place; released, the picker goes home and the
// tray back to x = -5. Released anywhere but over the tray, a held pin goes back where it was
// taken: at the picker's home its tip may rest at the screen's edge, where a pin riding in it
// is out of sight and out of reach. Subclasses give the poses and the finish.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

class SurgicalPicker : public DragTool {
 public:
  ObjectRef pickerCollider;   // the tip whose box is the picker's side of every overlap test
  ObjectRef Pins;             // one active child with a box collider per pin
  ObjectRef PickerAfterPick;  // the picker holding a pin; active exactly while it holds one
  ObjectRef Tray;             // box collider; one inactive child per pin, shown in dropping order
  int count = 0;              // pins taken so far
  bool isDone = false;        // set by the drop of the last pin

  static constexpr float kTrayOutX = -5;
  static constexpr float kSlideOutX = kAsideX;
  static constexpr float kTraySeconds = 0.5f;
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kTurnSeconds = 0.2f;
  /// A small clink from the tray as each piece lands in it: the step is done, and heard.
  static constexpr const char* kInTraySound = "pebble_clink";
  /// And a click from the tool as it takes one up, so that the child knows it holds it.
  static constexpr const char* kPickSound = "tool_pick";

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  /// The finish: called once, after the drop of the last pin has set isDone.
  virtual void onComplete() = 0;
  /// Destroys the tray, then the picker's own object.
  void DestroyObect() override;

 protected:
  struct Poses {
    float pickUpZ;        // turn at pick-up
    float trayInX;        // where the tray waits while the picker is held
    float releaseZ;       // turn at release
    Vec3 home;            // where the release sends the picker
    float restScale = 0;  // when above 0, the release first sets this uniform local scale
  };
  virtual Poses poses() const = 0;
  /// The target pointer object shown while the picker is held.
  virtual GameObject& heldMarker() const = 0;
  /// After pin k has been taken.
  virtual void tookPin(int /*k*/) {}
  /// After pin k, dropped away from the tray, has been put back where it was taken.
  virtual void putBackPin(int /*k*/) {}
  /// The scene facts beyond pins and tray; logs its own line when one is missing.
  virtual bool extraSceneFacts() { return true; }
  /// Activates `next` and slides it to `nextX` while picker and tray leave to the left;
  /// DestroyObect follows when the next tool is in place.
  void slideOutFor(GameObject& next, float nextX);

 private:
  bool holdingPin() const { return PickerAfterPick->activeSelf(); }
  bool sceneFacts() override;
  /// Drops the held pin (or, holding nothing, shows the tray as it is); true when it was the
  /// last pin.
  bool drop();
  void take(GameObject& pin, int k);
  /// The held pin back in its place, its take undone.
  void putBack();

  int held_ = -1;  // the index of the pin in the picker's tip, -1 for none

};

}  // namespace sw
