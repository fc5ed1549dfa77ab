/*
 * Carries out the steps that drag tools share, from pick-up to return and hand-over. A hold starts
 * in grab, which clears acted_; the tool calls acted() once the hold achieves something, and
 * dropHome reads that flag to choose between a plain return and missed(). missed() records when
 * its drift ends, and the next grab uses that time to decide whether tweens must let go of the
 * tool. The scene check, the miss sound's source and the pointer children's rest places are set up
 * on first use and then kept; the tween, bar, fading and cotton helpers mostly work on the objects
 * passed to them.
 */
#include "tools/DragTool.h"

#include <string>

#include "effects/ScaleTo.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"

namespace sw {

void DragTool::DestroyObect() { engine().destroy(gameObject()); }

void DragTool::grab() {
  acted_ = false;
  // Only while the drift can still be running: a later slide of the game's is left alone.
  if (engine().time() < driftEnds_) ToolModel::takeFromTweens(gameObject());
  // Back to -1, below any running game time, so a second grab without a new miss leaves the tool's
  // tweens alone.
  driftEnds_ = -1;
  model_.pickUp(gameObject(), screenPoint, offset);
}

// The tweens let go without grab's time test, and before grab records the offset; a slide still
// running would move the tool away from the position the offset was measured at.
void DragTool::takeUp() {
  ToolModel::takeFromTweens(gameObject());
  grab();
  setOwnHint(false);
}

void DragTool::setOwnHint(bool on) const { ToolModel::setHint(getComponent<ScaleTo>(), on); }

bool DragTool::sceneReady() {
  if (!sceneChecked_) {
    // Marked before the facts are asked, and the answer is not refreshed: children added to the
    // scene after the first call don't turn a false into a true.
    sceneChecked_ = true;
    sceneOk_ = sceneFacts();
  }
  return sceneOk_;
}

bool DragTool::hasChildren(std::string_view field, const ObjectRef& holder, int needed) const {
  // An unset holder counts as zero children, so it gets the "is not set" wording below instead of
  // being dereferenced.
  const int have = holder ? holder->childCount() : 0;
  if (have >= needed) return true;
  std::string line = className() + " on \"" + gameObject().name() + "\": " + std::string(field);
  line += holder ? " has " + std::to_string(have) + (have == 1 ? " child, " : " children, ") : " is not set, ";
  line += std::to_string(needed) + " needed; the tool will not finish";
  log(line);
  return false;
}

TweenRequest DragTool::outExpo(TweenKind kind, Vec3 value, uint8_t axes, float seconds) {
  TweenRequest r = linearTween(kind, value, axes, seconds);
  r.ease = Ease::EaseOutExpo;
  return r;
}

void DragTool::turnTo(GameObject& object, float z, float seconds, Ease ease) {
  TweenRequest r = linearTween(TweenKind::RotateTo, {0, 0, z}, AxisZ, seconds);
  r.ease = ease;
  object.engine().tweens().start(object, r);
}

void DragTool::returnTo(GameObject& tool, Vec3 home) {
  tool.engine().tweens().start(tool, outExpo(TweenKind::MoveTo, home, AxisAll, 0.2f));
}

void DragTool::slideX(GameObject& object, float x, float seconds, const GameObject* callbackTarget,
                      const char* callback) {
  // A place beyond the stage's edge is as far beyond a wider screen's.
  TweenRequest r = linearTween(TweenKind::MoveTo, {Camera::offStageX(object.engine(), x), 0, 0}, AxisX, seconds);
  if (callbackTarget && callback) r = withCallback(r, *callbackTarget, callback);
  object.engine().tweens().start(object, r);
}

// The delay before DestroyObect is `nextSeconds`, not `toolSeconds`. Keep `toolSeconds` no longer
// than `nextSeconds`, or the tool is destroyed while it is still sliding out.
void DragTool::handOver(GameObject& next, float nextX, float toolSeconds, float nextSeconds) {
  next.setActive(true);
  slideX(gameObject(), kAsideX, toolSeconds);
  slideX(next, nextX, nextSeconds);
  invoke("DestroyObect", nextSeconds);
}

void DragTool::missed(GameObject& tool, Vec3 home, Space space) {
  // The source is made on the first miss and reused after that. It is made anew when the reference
  // is empty or when `tool` is a different object from the one that holds it.
  if (!missSource_ || &missSource_->gameObject() != &tool) {
    // The tool's own source first, so that tools which add theirs later find it, not this.
    ToolModel::audioSource(tool);
    auto& a = engine().addComponent<AudioSource>(tool);
    a.playOnAwake = false;
    a.clip = AudioClip{kMissSound};
    missSource_ = Ref<AudioSource>(&a);
  }
  missSource_->play();
  if (space == Space::Local)
    tool.engine().tweens().start(tool, inLocalSpace(outExpo(TweenKind::MoveTo, home, AxisXY, kDriftSeconds)));
  else
    ToolModel::returnHomeBy(tool, home, kDriftSeconds, Ease::EaseOutExpo);
  // grab compares this time for the component's own object only, so a miss played on another
  // object must not set it.
  if (&tool == &gameObject()) driftEnds_ = engine().time() + kDriftSeconds;
}

// The hold's acted_ flag comes first: with nothing done, `back` is ignored and the tool drifts
// with the miss sound. `back` matters only after a hold that did something.
void DragTool::dropHome(Vec3 home, Back back) {
  GameObject& tool = gameObject();
  if (!acted_) missed(tool, home);
  else if (back == Back::AtOnce) ToolModel::returnHome(tool, home);
  else returnTo(tool, home);
}

void DragTool::movePointer(GameObject& pointer, Vec3 to) {
  // Filled once and not keyed by pointer, so one tool should pass the same pointer each time; a
  // second pointer's children would be set to the first one's places.
  if (pointerRest_.empty())
    for (int k = 0; k < pointer.childCount(); ++k) pointerRest_.push_back(pointer.child(k).localPosition());
  pointer.setPosition(to);
  TweenManager& tweens = engine().tweens();
  // The size test covers children added after the first call: they have no recorded place and are
  // left as they are.
  for (int k = 0; k < pointer.childCount() && k < static_cast<int>(pointerRest_.size()); ++k) {
    GameObject& c = pointer.child(k);
    tweens.stop(c, TweenKind::MoveBy);
    tweens.stop(c, TweenKind::MoveTo);
    c.setLocalPosition(pointerRest_[k]);
  }
}

void DragTool::toRestHeight(Vec3 home) {
  const Vec3 p = gameObject().position();
  // The limits themselves count as off screen. With a home x of 5.6, a tool at x 3 is set to 5.6,
  // while one waiting at x 12 keeps 12 and only takes the home's height.
  const bool onScreen = p.x > -8 && p.x < 8;
  gameObject().setPosition({onScreen ? home.x : p.x, home.y, p.z});
}

void DragTool::restartBurst(GameObject& particles) {
  particles.setActive(false);
  particles.setActive(true);
}

void DragTool::setSound(GameObject& object, bool on) {
  if (auto* a = object.getComponent<AudioSource>()) a->setEnabled(on);
}

void DragTool::showOwnPicture(GameObject& object, bool shown) {
  part<MeshRenderer>(object).setEnabled(shown);
}

GameObject& DragTool::growFill(const ObjectRef& pbar, float step) {
  GameObject& bar = fill(pbar);
  // Only y accumulates; x and z are forced to 1. From y 0.25 a step of 0.01 gives (1, 0.26, 1).
  // Nothing caps y here, so callers stop by their own end test.
  bar.setLocalScale({1, bar.localScale().y + step, 1});
  return bar;
}

// In single precision, as the measure is kept: from 0 this holds at the 100th step of 0.01.
bool DragTool::rubFinished(float value) { return static_cast<int>(value + 0.01f) == 1; }

void DragTool::setWhite(GameObject& sprite, float alpha) { part<SpriteRenderer>(sprite).color = Color{1, 1, 1, alpha}; }

float DragTool::opacity(GameObject& sprite) { return part<SpriteRenderer>(sprite).color.a; }

float DragTool::spotOpacity(const GameObject& spot) {
  // Unlike opacity, this doesn't throw: a missing sprite gives 0, which callers testing for `<= 0`
  // take as a spot with nothing left to treat.
  const auto* sprite = spot.getComponent<SpriteRenderer>();
  return sprite ? sprite->color.a : 0;
}

void DragTool::fadeBy(GameObject& spot, float step) {
  if (auto* sprite = spot.getComponent<SpriteRenderer>()) sprite->color = Color{1, 1, 1, sprite->color.a - step};
}

void DragTool::freezeTweens(GameObject& object, bool frozen) {
  TweenManager& tweens = object.engine().tweens();
  // Walks every kind below Count, so a new tween kind is covered only if it is listed before
  // Count.
  for (int k = 0; k < static_cast<int>(TweenKind::Count); ++k) {
    if (frozen) tweens.pause(object, static_cast<TweenKind>(k));
    else tweens.resume(object, static_cast<TweenKind>(k));
  }
}

void DragTool::pulseCotton(GameObject& cotton) {
  cotton.engine().tweens().start(
      cotton, withLoop(linearTween(TweenKind::ScaleTo, {0.9f, 0.9f, 0}, AxisXY, 0.5f), LoopMode::PingPong));
  // A pulse frozen at the last release is the same request, which the tweens keep as it is:
  // let it run again, so the cotton pulses at every pick-up.
  freezeTweens(cotton, false);
}

bool DragTool::stageOpen(const GameObject& tool, GameObject& zone) {
  return ToolModel::box(zone).enabled() && ToolModel::overlaps(tool, zone);
}

void DragTool::pickCotton(GameObject& tool, GameObject& cotton, GameObject& bottle) {
  // Switching the cotton's collider off below closes this stage, so later drag events return here
  // and the swap happens once per opened stage. The tool needs two children: child 0 is hidden and
  // child 1 shown.
  if (!stageOpen(tool, cotton)) return;
  tool.child(0).setActive(false);
  tool.child(1).setActive(true);
  ToolModel::box(cotton).setEnabled(false);
  cotton.setActive(false);
  ToolModel::box(bottle).setEnabled(true);
}

}  // namespace sw
