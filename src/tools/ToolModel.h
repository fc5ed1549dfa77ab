#pragma once
// The drag-tool model that every tool shares, written once so that the tools only say how
// they differ: the finger, the boxes, the hint, the in-hand look, the return and the sound.
// DragTool (DragTool.h) holds one ToolModel (it caches the main camera between events) and
// the screen point and grab offset, and wraps the steps a tool takes with them:
//
//   void MyTool::onPointerDown() {
//     ToolModel::playSound(gameObject(), pickSound);
//     takeUp();                            // slide let go, screen point + grab offset, hint off
//     ToolModel::holdLarger(gameObject()); // in-hand look
//   }
//   void MyTool::onPointerDrag() {
//     if (isDragging) return;              // drag latch
//     follow();
//     if (ToolModel::hits(gameObject(), target)) { isDragging = true; ... }
//   }
//   void MyTool::onPointerUp() {
//     setOwnHint(true);
//     ToolModel::returnHome(gameObject(), home);  // or returnTo(...), returnHomeBy(...)
//   }
//
// Call rules: everything runs on the main thread inside an engine entry point. Helpers that
// need something the scene must provide (a main camera, a tool's box collider, an audio
// source's object) throw MissingReference when it is missing; the engine logs it and ends
// that step, which is the game's rule for a missing part. The follow and the overlap test
// allocate nothing.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace sw {

class AudioSource;
class BoxCollider;
class Camera;

class ToolModel {
 public:
  // --- the finger -----------------------------------------------------------------------
  /// The pointer world point: the pointer's screen position with depth 0 (never the tool's
  /// own depth), converted by the main camera. Its z is the camera's.
  Vec3 pointerWorldPoint(Engine& engine);
  /// Pick-up bookkeeping: looks the main camera up afresh, then records the tool's screen
  /// point and the grab offset (tool world position minus the pointer world point).
  void pickUp(const GameObject& tool, Vec3& screenPoint, Vec3& offset);
  /// Where a drag event puts the tool: the pointer world point plus the grab offset, which
  /// keeps the grabbed point under the finger and the tool's depth.
  Vec3 followPoint(Engine& engine, Vec3 offset) { return pointerWorldPoint(engine) + offset; }
  /// Follow: moves the tool to followPoint at once, no smoothing, no limit.
  void follow(GameObject& tool, Vec3 offset);
  /// The main camera, cached between calls while it stays active, enabled and main.
  Camera& camera(Engine& engine);

  // --- hit zones and the overlap test ------------------------------------------------------
  /// A hit zone is armed when it is set, active itself (its own flag, not its parents'), has
  /// a box collider and that collider is enabled. An unarmed zone never hits.
  static bool armed(const GameObject* zone) { return armedBox(zone) != nullptr; }
  static bool armed(const ObjectRef& zone) { return armed(zone.get()); }
  /// The zone's box collider when the zone is armed, else nullptr.
  static const BoxCollider* armedBox(const GameObject* zone);
  /// The object's box collider; throws MissingReference when it has none.
  static BoxCollider& box(const GameObject& object);
  /// The overlap test: the two box colliders' world bounds intersect on x, y and z (touching
  /// counts). Throws when either object has no box collider.
  static bool overlaps(const GameObject& a, const GameObject& b);
  static bool overlaps(const BoxCollider& a, const BoxCollider& b);
  /// A box collider's world-space axis-aligned bounds: the same box as
  /// BoxCollider::worldBounds, from one walk of the parent chain instead of one per corner,
  /// which is what keeps a drag event cheap.
  static Rect worldBounds(const BoxCollider& box);
  /// A hit: `zone` is armed and `part` (the tool, or the part standing in for it) overlaps it.
  static bool hits(const GameObject& part, const ObjectRef& zone);
  /// Stops the tool's move tweens (an entry slide still running), so that from the pick-up
  /// on only the finger moves it. Without this a tool grabbed during its slide stays with
  /// the slide, not the finger, until the slide ends.
  static void takeFromTweens(GameObject& tool);

  // --- hint ---------------------------------------------------------------------------------
  /// True when the tool carries one of the pulse hints (ScaleTo, ScaleUpDown, ScaleUpDownNew).
  static bool hasScaleHint(const GameObject& tool);
  /// Hint off by pausing: when the tool carries a pulse hint and a scale-to tween exists on
  /// it, pauses its scale-to tweens. Nothing else is touched.
  static void hintOff(GameObject& tool);
  /// Hint on: resumes the scale-to tweens under the same condition as hintOff.
  static void hintOn(GameObject& tool);
  /// Hint off or on by disabling or enabling a hint component; an unset one is skipped.
  static void setHint(Component* hint, bool on);

  // --- in-hand look ---------------------------------------------------------------------------
  /// A flat scale (f, f, 0): the tools are flat pictures, so their depth scale is 0.
  static void setFlatScale(GameObject& tool, float factor = 1);
  /// The enlargement while held: local scale (factor, factor, 0).
  static void holdLarger(GameObject& tool, float factor = 1.2f) { setFlatScale(tool, factor); }
  /// The picture swap while held: hides the tool's mesh renderer and activates its first
  /// child. Throws when the tool has no mesh renderer or no child.
  static void swapToHandPicture(GameObject& tool);

  // --- return -------------------------------------------------------------------------------
  /// Return at once: the tool's world position becomes `home`.
  static void returnHome(GameObject& tool, Vec3 home);
  /// Return by a move tween to `home` (x and y only, world space), with an optional
  /// completion callback (a named call of `callback` on `callbackTarget`).
  static void returnHomeBy(GameObject& tool, Vec3 home, float seconds, Ease ease = Ease::Linear,
                           ObjectRef callbackTarget = {}, std::string callback = {});

  // --- sound ---------------------------------------------------------------------------------
  /// The tool's audio source; one is added when missing, with play-on-start turned off.
  static AudioSource& audioSource(GameObject& tool);
  /// Sets the tool's audio source (added when missing, play-on-start off) to `clip`.
  static AudioSource& prepareSound(GameObject& tool, const AudioClip& clip);
  /// prepareSound, then plays the clip from its start.
  static void playSound(GameObject& tool, const AudioClip& clip);
  /// Sound on and off: enables or disables the tool's existing audio source (a source set
  /// to play on start starts its clip when enabled). Throws when it has none.
  static void setSound(GameObject& tool, bool on);

 private:
  Ref<Camera> camera_;  // checked on every use; looked up again when it no longer qualifies
};

}  // namespace sw
