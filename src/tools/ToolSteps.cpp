/*
 * Builds the steps shared by the tools from ToolModel calls and tween requests: pick-up, turn,
 * return, slide, hand-over and a child count check for the scene. The functions keep no state of
 * their own; their effects live on in the objects, tweens and delayed calls they start.
 */
#include "tools/ToolSteps.h"

#include <string>

#include "effects/ScaleTo.h"
#include "platform/components/AudioSource.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Errors.h"
#include "platform/core/Engine.h"

namespace sw::tool_steps {

void takeUp(Component& tool, ToolModel& model, Vec3& screenPoint, Vec3& offset) {
  GameObject& o = tool.gameObject();
  // The slide is stopped before the offset is recorded, so that from then on the tool moves with
  // the finger alone.
  ToolModel::takeFromTweens(o);
  model.pickUp(o, screenPoint, offset);
  setOwnHint(tool, false);
}

// Looks for ScaleTo only, not the other pulse hints; a tool without one is skipped.
void setOwnHint(const Component& tool, bool on) { ToolModel::setHint(tool.getComponent<ScaleTo>(), on); }

TweenRequest outExpo(TweenKind kind, Vec3 value, uint8_t axes, float seconds) {
  TweenRequest r = linearTween(kind, value, axes, seconds);
  r.ease = Ease::EaseOutExpo;
  return r;
}

void turnTo(GameObject& object, float z, float seconds, Ease ease) {
  TweenRequest r = linearTween(TweenKind::RotateTo, {0, 0, z}, AxisZ, seconds);
  r.ease = ease;
  object.engine().tweens().start(object, r);
}

void returnTo(GameObject& tool, Vec3 home) {
  // All three axes move, so unlike ToolModel::returnHomeBy this also restores the z of home.
  tool.engine().tweens().start(tool, outExpo(TweenKind::MoveTo, home, AxisAll, 0.2f));
}

void slideX(GameObject& object, float x, float seconds, const GameObject* callbackTarget, const char* callback) {
  TweenRequest r = linearTween(TweenKind::MoveTo, {x, 0, 0}, AxisX, seconds);
  if (callbackTarget && callback) r = withCallback(r, *callbackTarget, callback);
  object.engine().tweens().start(object, r);
}

void handOver(Component& tool, GameObject& next, float nextX, float toolSeconds, float nextSeconds) {
  next.setActive(true);
  slideX(tool.gameObject(), -8, toolSeconds);
  slideX(next, nextX, nextSeconds);
  // The delay is the next tool's slide time, so toolSeconds should not exceed nextSeconds, or the
  // tool is destroyed before it is out. With 0.5 and 1, it waits at x = -8 for the last half
  // second.
  tool.invoke("DestroyObect", nextSeconds);
}

void restartBurst(GameObject& particles) {
  // Switching off first makes a burst start again even when the particles were already active.
  particles.setActive(false);
  particles.setActive(true);
}

void setSound(GameObject& object, bool on) {
  if (auto* a = object.getComponent<AudioSource>()) a->setEnabled(on);
}

void showOwnPicture(GameObject& object, bool shown) {
  auto* mesh = object.getComponent<MeshRenderer>();
  if (!mesh) throw MissingReference("\"" + object.name() + "\" has no MeshRenderer");
  mesh->setEnabled(shown);
}

bool hasChildren(const Component& tool, std::string_view field, const ObjectRef& holder, int needed) {
  // An unset holder counts as 0 children, so it passes when needed is 0. A holder with 1 child and
  // needed 3 logs "has 1 child, 3 needed".
  const int have = holder ? holder->childCount() : 0;
  if (have >= needed) return true;
  std::string line = tool.className() + " on \"" + tool.gameObject().name() + "\": " + std::string(field);
  line += holder ? " has " + std::to_string(have) + (have == 1 ? " child, " : " children, ") : " is not set, ";
  line += std::to_string(needed) + " needed; the tool will not finish";
  tool.log(line);
  return false;
}

}  // namespace sw::tool_steps
