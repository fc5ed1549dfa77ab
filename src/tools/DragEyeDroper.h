#pragma once
// The eye dropper for two sore spots: laid on a spot it lets its drops fall and the spot
// fades by itself, a little every frame; it goes home for the second spot, and after that the
// magnifier slides in while the dropper flies off and is removed.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/ToolModel.h"
#include "tools/ToolSteps.h"

namespace sw {

template <class T>
class Binder;

class DragEyeDroper : public Component {
 public:
  ObjectRef DropsParticle;  // the falling drops
  ObjectRef Wound;          // the spots
  ObjectRef Magnifier;      // the next tool
  ObjectRef Wpointers;      // child i marks spot i
  Vec3 screenPoint;
  Vec3 offset;
  ObjectRef Dirt;       // the spot being treated
  ObjectRef Particles;  // burst at the end
  bool isDrag = false;
  bool isCollide = false;
  bool isDone = false;  // the current spot is fading
  int count = 0;        // spots hit

  static constexpr int kSpots = 2;
  static constexpr Vec3 kHome{0, -4, 0};
  static constexpr float kRestZ = -42.85f;
  static constexpr Vec3 kOverSpot{0.8f, 2, 0};  // where it rests, from the spot
  static constexpr float kFadeStep = 0.0035f;   // per frame
  static constexpr float kTurnSeconds = 0.3f, kLeaveSeconds = 0.5f;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void update() override;
  void FadingRedEye() { isDone = true; }
  void onComplete();
  void DestroyObect();

  /// A spot's opacity: the alpha of its sprite; a spot without a sprite reads as clean.
  static float opacity(const GameObject& spot);
  /// Lowers a spot's opacity by `step`, unclamped, and whitens its tint.
  static void fadeBy(GameObject& spot, float step);
  /// A spot the dropper can treat: not clean yet, armed, and overlapping `dropper`, the
  /// dropper's box bounds where the drag event brought it (before any jump onto a spot).
  static bool treatable(const GameObject& spot, const Rect& dropper);
  /// The return both droppers make: turn to `restZ`, move home and scale (1, 1), 0.3 s each.
  static void goHome(Component& tool, float restZ);

  static void bind(Binder<DragEyeDroper>& b);

 private:
  bool sceneReady();

  ToolModel model_;
  tool_steps::SceneCheck scene_;
};

}  // namespace sw
