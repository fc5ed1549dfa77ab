#pragma once
// What the two germ lasers share: four germs burnt in a fixed order by rubbing the laser's
// tip (child 0) over the current one, each shrinking by 0.01 a drag event while the bar
// fills; a germ shrunk below 0 goes and the next one is pointed at. After the fourth the
// dropper slides in while the laser leaves, then the burst shows and germs and laser go.
// The two differ in how the next germ is pointed at, in the beam (child 1) and the bar.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/DragTool.h"

namespace sw {

class GermLaser : public DragTool {
 public:
  ObjectRef germs;      // child `count` is the germ being burnt
  ObjectRef Droper;     // the next tool
  ObjectRef Gpointers;  // the germ pointers
  ObjectRef Pbar;       // progress bar, child 0 the fill
  bool isDone = false;
  int count = 0;        // the current germ

  static constexpr Vec3 kHome{5.6f, -3.09f, 0};  // the whole pen shows, beside the face
  static constexpr int kGerms = 4;
  /// The small pop of each germ zapped away.
  static constexpr const char* kGermSound = "cap_pop";
  static constexpr float kRubStep = 0.01f;
  static constexpr float kLeaveSeconds = 1;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onComplete();

 protected:
  /// The fill's depth scale at the start and for each new germ.
  virtual float emptyFillZ() const = 0;
  /// Pick-up, after the tip shows and before the pointers do.
  virtual void pickedUp() {}
  /// A drag event with the tip over the current germ, before it is rubbed.
  virtual void overGerm() {}
  /// The germ before the current one is gone and `count` names the next one: point at it.
  virtual void pointAtNext() = 0;
  /// The pointers the scene must hold, and the burst shown at the end.
  virtual int pointersNeeded() const = 0;
  virtual GameObject& burst() = 0;

  GameObject& fill() { return Pbar->child(0); }
  void emptyFill() { fill().setLocalScale({1, 0, emptyFillZ()}); }

 private:
  bool sceneFacts() override;
  void finish();

};

}  // namespace sw
