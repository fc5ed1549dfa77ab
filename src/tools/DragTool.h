#pragma once
// The base of every drag tool. Where a drag tool's shared steps live:
//
//   ToolModel (ToolModel.h)   the finger and the boxes: pointer world point, pick-up
//                             bookkeeping, follow, hit zones and the overlap test, hint,
//                             in-hand look, return, sound. Stateless but for the camera cache.
//   DragTool (this file)      what a tool component owns and does with it: the model, the
//                             screen point and grab offset, the one-time scene check, pick-up
//                             and follow, return home, hand-over to the next tool and
//                             DestroyObect, tween shapes, the progress bar, spot fading and
//                             the cotton picker's stages.
//   family bases              RubbingTool (spots rubbed clean), PlacingTool (rod, screw),
//                             SurgicalPicker (pin pickers), GermLaser (lasers), BoneOpener
//                             (bone openers), EyeDropper (eye droppers): the steps only their
//                             members share.
//   the tool                  its fields as scenes bind them, its chain, its own poses.
//
// A new tool derives from DragTool (or the family it belongs to), binds its fields and
// methods in the order scenes know them (the base's screenPoint and offset under the names
// the tool's scenes use), and overrides sceneFacts when its scene must hold children it
// counts. Everything runs on the main thread inside an engine entry point; a part the scene
// must provide throws MissingReference, which ends that step.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Errors.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/tween/TweenManager.h"
#include "tools/ToolModel.h"

namespace sw {

class AudioSource;

class DragTool : public Component {
 public:
  /// Where a used tool goes: wholly off the left of the 16-unit-wide stage, the widest tool
  /// picture (3.6 units) included, so none lies half cut at the edge; on a wider screen as far
  /// beyond its edge (slideX moves every place beyond the stage out with the screen).
  static constexpr float kAsideX = -11;
  /// The soft "not there" of a drop that does nothing (the softest falling clip we have), and
  /// how long the tool drifts home.
  static constexpr const char* kMissSound = "not_there";
  static constexpr float kDriftSeconds = 0.3f;
  /// The chime of a step done where no burst of stars says it: a hole drilled, a way opened.
  static constexpr const char* kDoneSound = "twinkle";

  Vec3 screenPoint;  // the tool's screen point at pick-up
  Vec3 offset;       // the grab offset: tool world position minus the pointer world point

  /// Destroys the tool's object; the hand-over's delayed call. A tool that takes more with it
  /// overrides this.
  virtual void DestroyObect();

 protected:
  // --- the finger ---------------------------------------------------------------------------
  /// Pick-up bookkeeping only: the screen point and grab offset. A hold starts here, having
  /// done nothing yet; a drift home still under way lets go of the tool.
  void grab();
  /// The pick-up most tools share: a slide or return still running lets go of the tool, the
  /// screen point and grab offset are recorded, and the tool's own ScaleTo hint goes off.
  void takeUp();
  /// The tool follows the finger at the grab offset.
  void follow() { model_.follow(gameObject(), offset); }
  /// The tool's own ScaleTo hint on or off; a tool without one is left as it is.
  void setOwnHint(bool on) const;

  /// The object's first component of class T; throws MissingReference naming the object and
  /// the class as it is registered.
  template <class T>
  static T& part(GameObject& object) {
    if (T* c = object.getComponent<T>()) return *c;
    const ClassInfo* info = Registry::instance().find(typeid(T));
    throw MissingReference("\"" + object.name() + "\" has no " + (info ? info->name : std::string(typeid(T).name())));
  }

  // --- the scene check ----------------------------------------------------------------------
  /// Whether the scene holds what the tool counts, asked once: the first answer is kept, so a
  /// scene that falls short is reported in one line however often the tool is used.
  bool sceneReady();
  /// The facts sceneReady asks; logs its own line when one is missing.
  virtual bool sceneFacts() { return true; }
  /// True when `holder` has at least `needed` children. Otherwise writes one log line that
  /// names the tool, the field and the shortage, and returns false.
  bool hasChildren(std::string_view field, const ObjectRef& holder, int needed) const;

  // --- tweens, return and hand-over -----------------------------------------------------------
  /// A tween with the ease-out exponential curve, the tools' default ease.
  static TweenRequest outExpo(TweenKind kind, Vec3 value, uint8_t axes, float seconds);
  /// Turns the object to the z angle `z` (degrees, world), keeping its x and y angles.
  static void turnTo(GameObject& object, float z, float seconds, Ease ease = Ease::EaseOutExpo);
  /// Return move to a fixed home given as a full point (its z becomes the home's), 0.2 s.
  static void returnTo(GameObject& tool, Vec3 home);
  /// Linear slide of the object's x, with an optional completion call of `callback` on
  /// `callbackTarget`. An x beyond the stage's edge is taken as far beyond the screen's
  /// (Camera::offStageX), so a tool put aside leaves a wide screen too.
  static void slideX(GameObject& object, float x, float seconds, const GameObject* callbackTarget = nullptr,
                     const char* callback = nullptr);
  /// The end of a chain: `next` is activated and slides to `nextX` while the tool slides out
  /// to kAsideX, both linear; when the next tool's slide is over, the tool's DestroyObect runs.
  /// That is a delayed call of the tool's own, not the slide's end: the next tool's pick-up
  /// stops its slide, and a child who grabs it early must not leave the old tool behind.
  void handOver(GameObject& next, float nextX, float toolSeconds, float nextSeconds);
  /// A drop where the tool does nothing: the soft "not there" sound, and the tool drifts home
  /// over kDriftSeconds rather than jumping, so that the child sees where it belongs. The
  /// sound has a source of its own, so the tool's own clip (a rub's loop) is left as it was.
  /// `Space::Local`: home is a position in the tool's parent (a tissue in its pulsing box).
  enum class Space { World, Local };
  void missed(GameObject& tool, Vec3 home, Space space = Space::World);
  /// The hold since the pick-up did something (a hit, a rub step, a pick): its drop is no miss.
  void acted() { acted_ = true; }
  bool hasActed() const { return acted_; }
  /// The drop most tools share: after a hold that did something the tool goes home as
  /// `back` says (at once, or by returnTo's 0.2 s); after one that did nothing, missed().
  enum class Back { AtOnce, Quickly };
  void dropHome(Vec3 home, Back back = Back::Quickly);
  /// The tool at its rest: at the rest height, and at the rest x too when it starts on the
  /// screen (one waiting off screen keeps its x for the slide that brings it in), its depth
  /// kept. The rest is the tool's own, one value with its way home, so that where it first
  /// comes to rest and where every drop sends it back are the same, wholly on screen.
  void toRestHeight(Vec3 home);
  /// Moves a target pointer onto the next spot with its bobbing arrows: their bob runs in
  /// world space, so moved alone they would go on pointing at the spot before. Each child is
  /// put back where it lay in the pointer the first time it was moved, its bob stopped; the
  /// pointer's next activation starts it again from there.
  void movePointer(GameObject& pointer, Vec3 to);
  /// A reward burst: deactivate, then activate, so that running particles start again.
  static void restartBurst(GameObject& particles);
  /// Sound on and off through the object's audio source. An object without one has no sound
  /// to switch, and the step that asked goes on.
  static void setSound(GameObject& object, bool on);
  /// Shows or hides the object's own picture (its mesh renderer). Throws when it has none, so
  /// callers make it their last step: a scene fault leaves the rest of the step done.
  static void showOwnPicture(GameObject& object, bool shown);

  // --- the progress bar -----------------------------------------------------------------------
  /// The fill of a progress bar: its first child.
  static GameObject& fill(const ObjectRef& pbar) { return pbar->child(0); }
  /// An empty bar: the fill at local scale (1, 0, 1).
  static void emptyBar(const ObjectRef& pbar) { fill(pbar).setLocalScale({1, 0, 1}); }
  /// One rub step on the bar: the fill's local scale becomes (1, y + `step`, 1).
  static GameObject& growFill(const ObjectRef& pbar, float step);
  /// The rub step's end test: the integer part of value + 0.01 is 1.
  static bool rubFinished(float value);

  // --- spot fading ------------------------------------------------------------------------------
  /// Sets the sprite's colour to white with opacity `alpha`. Throws when it has no sprite.
  static void setWhite(GameObject& sprite, float alpha);
  /// The sprite's opacity. Throws when it has no sprite.
  static float opacity(GameObject& sprite);
  /// A spot's opacity: the alpha of its sprite; a spot without a sprite reads as clean.
  static float spotOpacity(const GameObject& spot);
  /// Lowers a spot's opacity by `step`, unclamped, and whitens its tint; a spot without a
  /// sprite is left alone.
  static void fadeBy(GameObject& spot, float step);

  // --- the cotton picker's stages -----------------------------------------------------------------
  /// Freezes or lets run every tween on the object (its hint, whatever kind it is).
  static void freezeTweens(GameObject& object, bool frozen);
  /// The cotton's pulse while the picker is held: to 0.9 and back, 0.5 s a leg.
  static void pulseCotton(GameObject& cotton);
  /// The box overlaps `zone` and the zone's collider is enabled: the stage is open.
  static bool stageOpen(const GameObject& tool, GameObject& zone);
  /// Over the cotton while its stage is open: the picker shows the cotton on its tip, the
  /// cotton goes and the bottle's stage opens.
  static void pickCotton(GameObject& tool, GameObject& cotton, GameObject& bottle);

  ToolModel model_;

 private:
  bool sceneChecked_ = false;
  bool sceneOk_ = false;
  bool acted_ = false;
  double driftEnds_ = -1;  // game time at which missed()'s drift is over
  Ref<AudioSource> missSource_;
  std::vector<Vec3> pointerRest_;  // movePointer: the pointer's children where they lay at first
};

}  // namespace sw
