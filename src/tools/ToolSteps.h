#pragma once
// Steps that the surgical, cleaning and opener tools share beyond the drag model itself:
// their tween shapes, slides, bursts, sound and picture switches, and the one-time check
// that a tool's scene holds the children it counts.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/tween/TweenManager.h"
#include "tools/ToolModel.h"

namespace sw::tool_steps {

/// The pick-up these tools share: a slide or return still running lets go of the tool, the
/// screen point and grab offset are recorded, and the tool's own ScaleTo hint goes off (a
/// tool without one has nothing to switch off).
void takeUp(Component& tool, ToolModel& model, Vec3& screenPoint, Vec3& offset);
/// The tool's own ScaleTo hint on or off; a tool without one is left as it is.
void setOwnHint(const Component& tool, bool on);

/// A tween with the ease-out exponential curve, the tools' default ease.
TweenRequest outExpo(TweenKind kind, Vec3 value, uint8_t axes, float seconds);
/// Turns the object to the z angle `z` (degrees, world), keeping its x and y angles.
void turnTo(GameObject& object, float z, float seconds, Ease ease = Ease::EaseOutExpo);
/// Return move to a fixed home given as a full point (its z becomes the home's), 0.2 s.
void returnTo(GameObject& tool, Vec3 home);
/// Linear slide of the object's x, with an optional completion call of `callback` on
/// `callbackTarget`.
void slideX(GameObject& object, float x, float seconds, const GameObject* callbackTarget = nullptr,
            const char* callback = nullptr);
/// The end of a chain: `next` is activated and slides to `nextX` while the tool slides out
/// to x = -8, both linear; when the next tool's slide is over, the tool's DestroyObect runs.
/// That is a delayed call of the tool's own, not the slide's end: the next tool's pick-up
/// stops its slide, and a child who grabs it early must not leave the old tool behind.
void handOver(Component& tool, GameObject& next, float nextX, float toolSeconds, float nextSeconds);
/// A reward burst: deactivate, then activate, so that running particles start again.
void restartBurst(GameObject& particles);
/// Sound on and off through the object's audio source. An object without one has no sound
/// to switch, and the step that asked goes on.
void setSound(GameObject& object, bool on);
/// Shows or hides the object's own picture (its mesh renderer). Throws when it has none, so
/// callers make it their last step: a scene fault leaves the rest of the step done.
void showOwnPicture(GameObject& object, bool shown);

/// True when `holder` has at least `needed` children. Otherwise writes one log line that
/// names the tool, the field and the shortage, and returns false.
bool hasChildren(const Component& tool, std::string_view field, const ObjectRef& holder, int needed);

/// Asks whether a tool's scene has what the tool counts, once: the first answer is kept, so
/// a scene that falls short is reported in one line however often the tool is used.
class SceneCheck {
 public:
  template <class Check>
  bool ok(Check&& check) {
    if (!checked_) {
      checked_ = true;
      ok_ = check();
    }
    return ok_;
  }

 private:
  bool checked_ = false;
  bool ok_ = false;
};

}  // namespace sw::tool_steps
