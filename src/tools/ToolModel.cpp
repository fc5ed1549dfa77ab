/*
 * Carries out the steps of a dragged tool: pick-up, follow, overlap tests, pulse hints, return and
 * sound. pickUp records where the tool sits relative to the finger's world point and follow adds
 * that offset to each later point, so a drag needs a pick-up before it. The cached camera is the
 * only state a ToolModel holds; the static helpers work on the object they are given.
 */
#include "tools/ToolModel.h"

#include <cmath>

#include "effects/ScaleTo.h"
#include "effects/ScaleUpDown.h"
#include "effects/ScaleUpDownNew.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/tween/TweenManager.h"

namespace sw {

namespace {

// getComponent's dynamic_cast walk costs as much as the whole overlap test; a drag event
// looks up two boxes, so match the registered class by address first.
BoxCollider* findBox(const GameObject& o) {
  static const ClassInfo* const boxClass = Registry::instance().find(typeid(BoxCollider));
  for (Component* c : o.components())
    if (&c->classInfo() == boxClass) return static_cast<BoxCollider*>(c);
  // Reached when no component has exactly the registered class. It still finds a class derived
  // from BoxCollider, and gives null when there is none.
  return o.getComponent<BoxCollider>();
}

bool stillMain(const Camera* cam) {
  // The camera's whole parent chain must be active, so one under a parent that was switched off is
  // replaced too.
  return cam && cam->isMain && cam->enabled() && cam->gameObject().activeInHierarchy();
}

}  // namespace

Camera& ToolModel::camera(Engine& engine) {
  // Camera::main walks the whole scene; a held tool asks every frame, so keep the answer.
  Camera* cam = camera_.get();
  if (!stillMain(cam)) {
    cam = Camera::main(engine);
    if (!cam) throw MissingReference("no main camera");
    camera_ = Ref<Camera>(cam);
  }
  return *cam;
}

Vec3 ToolModel::pointerWorldPoint(Engine& engine) {
  const Vec2 s = engine.input().screenPosition();
  return camera(engine).screenToWorld({s.x, s.y, 0});
}

void ToolModel::pickUp(const GameObject& tool, Vec3& screenPoint, Vec3& offset) {
  camera_ = {};  // a new scene or a new camera since the last pick-up
  Camera& cam = camera(tool.engine());
  const Vec3 at = tool.position();
  screenPoint = cam.worldToScreen(at);
  // Example: a tool at (2, 1, 0) grabbed at world point (1.5, 1, -10) gets the offset (0.5, 0,
  // 10). When the finger reaches (3, 0, -10), follow puts the tool at (3.5, 0, 0), its depth
  // unchanged.
  offset = at - pointerWorldPoint(tool.engine());
}

void ToolModel::follow(GameObject& tool, Vec3 offset) { tool.setPosition(followPoint(tool.engine(), offset)); }

const BoxCollider* ToolModel::armedBox(const GameObject* zone) {
  if (!zone || !zone->activeSelf()) return nullptr;
  const BoxCollider* b = findBox(*zone);
  return b && b->enabled() ? b : nullptr;
}

BoxCollider& ToolModel::box(const GameObject& object) {
  BoxCollider* b = findBox(object);
  if (!b) throw MissingReference("\"" + object.name() + "\" has no BoxCollider");
  return *b;
}

Rect ToolModel::worldBounds(const BoxCollider& b) { return b.worldBounds(); }

// There is no armed test here, so a caller that cares whether an object is active checks that
// itself, as the pin picker does with activeSelf.
bool ToolModel::overlaps(const GameObject& a, const GameObject& b) { return overlaps(box(a), box(b)); }

bool ToolModel::overlaps(const BoxCollider& a, const BoxCollider& b) { return BoxCollider::overlaps(a, b); }

bool ToolModel::hits(const GameObject& part, const ObjectRef& zone) {
  const BoxCollider* z = armedBox(zone.get());
  // The zone is tested first: with an unarmed zone the answer is false even when the part has no
  // box, while with an armed one such a part throws.
  return z && overlaps(box(part), *z);
}

// Only the two move kinds stop; a turn or a pulse on the tool keeps running.
void ToolModel::takeFromTweens(GameObject& tool) {
  TweenManager& tweens = tool.engine().tweens();
  tweens.stop(tool, TweenKind::MoveTo);
  tweens.stop(tool, TweenKind::MoveBy);
}

bool ToolModel::hasScaleHint(const GameObject& tool) {
  return tool.getComponent<ScaleTo>() || tool.getComponent<ScaleUpDown>() || tool.getComponent<ScaleUpDownNew>();
}

void ToolModel::hintOff(GameObject& tool) {
  TweenManager& tweens = tool.engine().tweens();
  // A tool without a hint component is left alone even when a scale-to tween runs on it, since
  // that tween is then not a hint.
  if (hasScaleHint(tool) && tweens.count(tool, TweenKind::ScaleTo) > 0) tweens.pause(tool, TweenKind::ScaleTo);
}

void ToolModel::hintOn(GameObject& tool) {
  TweenManager& tweens = tool.engine().tweens();
  if (hasScaleHint(tool) && tweens.count(tool, TweenKind::ScaleTo) > 0) tweens.resume(tool, TweenKind::ScaleTo);
}

void ToolModel::setHint(Component* hint, bool on) {
  if (hint) hint->setEnabled(on);
}

void ToolModel::setFlatScale(GameObject& tool, float factor) { tool.setLocalScale({factor, factor, 0}); }

void ToolModel::swapToHandPicture(GameObject& tool) {
  auto* mesh = tool.getComponent<MeshRenderer>();
  if (!mesh) throw MissingReference("\"" + tool.name() + "\" has no MeshRenderer");
  mesh->setEnabled(false);
  tool.child(0).setActive(true);
}

void ToolModel::returnHome(GameObject& tool, Vec3 home) { tool.setPosition(home); }

void ToolModel::returnHomeBy(GameObject& tool, Vec3 home, float seconds, Ease ease, ObjectRef callbackTarget,
                             std::string callback) {
  TweenRequest r;
  r.kind = TweenKind::MoveTo;
  r.value = home;
  // The z of home has no effect: the tool keeps the depth it has when the tween starts.
  r.axes = AxisXY;
  r.duration = seconds;
  r.ease = ease;
  r.callbackTarget = callbackTarget;
  r.callback = std::move(callback);
  tool.engine().tweens().start(tool, r);
}

AudioSource& ToolModel::audioSource(GameObject& tool) {
  if (auto* a = tool.getComponent<AudioSource>()) return *a;
  auto& a = tool.engine().addComponent<AudioSource>(tool);
  a.playOnAwake = false;
  return a;
}

AudioSource& ToolModel::prepareSound(GameObject& tool, const AudioClip& clip) {
  AudioSource& a = audioSource(tool);
  // audioSource clears this flag only on a source it adds, so one that was already on the tool is
  // cleared here.
  a.playOnAwake = false;
  a.clip = clip;
  return a;
}

void ToolModel::playSound(GameObject& tool, const AudioClip& clip) { prepareSound(tool, clip).play(); }

void ToolModel::setSound(GameObject& tool, bool on) {
  auto* a = tool.getComponent<AudioSource>();
  // Stricter than tool_steps::setSound, which skips an object that has no audio source.
  if (!a) throw MissingReference("\"" + tool.name() + "\" has no AudioSource");
  a->setEnabled(on);
}

}  // namespace sw
