/*
 * Turns two taps into one drag by feeding made-up pointer events to the engine. While phase_ is
 * Idle, update() watches the real finger. A tap on a tool fills picked_, and a later tap elsewhere
 * stores from_ and to_ and leaves Idle. From then on carry() sends the events step by step and the
 * finger isn't watched until the phase is Idle again. Both modes enlarge colliders through grow(),
 * and grown_ keeps the sizes that restore() puts back.
 */
#include "scenes/EasyTouch.h"

#include <array>
#include <cmath>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/PointerInput.h"
#include "session/ParentsSettings.h"

namespace sw {

namespace {

// Matched as whole names. Classes that begin with "Drag" pass by their prefix and need no entry,
// but "PickerDrag" and "TubeDrag" do.
constexpr std::array<std::string_view, 14> kToolClasses{
    "BeeSpray",   "BottelCapScript", "GermLaser",    "IceCubeScript", "InjectionCleaningScript", "InjectionDrag",
    "LazerScript", "PickerCleaning", "PickerDrag",   "PickerScript",  "PlacingTool",             "RubbingTool",
    "SurgicalPicker", "TubeDrag"};

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

bool EasyTouch::isToolClass(std::string_view name) {
  if (name.starts_with("Drag")) return true;
  for (std::string_view t : kToolClasses)
    if (t == name) return true;
  return false;
}

bool EasyTouch::isTool(const GameObject& object) {
  for (const Component* c : object.components())
    if (isToolClass(c->className())) return true;
  return false;
}

void EasyTouch::awake() { refresh(); }

// Switching off drops the pick but leaves phase_ alone, so a carry under way still reaches its
// pointerUp. With picked_ empty, its rub ends after one step.
void EasyTouch::refresh() {
  on_ = parents::easyTouch(engine());
  if (!on_) {
    picked_ = {};
    restore();
  }
}

void EasyTouch::update() {
  if (phase_ != Phase::Idle) {
    carry();
    return;
  }
  const bool down = engine().input().isDown();
  // The choice is read at every press, not only when the corner changes it: it may have
  // been stored by other means (a test script, a restored backup) since the rules were made.
  if (down && !wasDown_) refresh();
  if (on_) watchFinger(down);
  // Kept up to date even when the choice is off, and set last, because watchFinger() finds press
  // and release by comparing with the step before.
  wasDown_ = down;
}

void EasyTouch::watchFinger(bool down) {
  PointerInput& in = engine().input();
  if (down && !wasDown_) {
    downFrame_ = engine().frame();
    downAt_ = in.screenPosition();
    moved_ = 0;
    downOn_ = in.pressedObject();
    if (GameObject* o = downOn_.get(); o && isTool(*o)) grow(*o);
  } else if (down) {
    // The farthest distance counts: a finger that strays 30 pixels and returns is a drag, as 30 is
    // over kTapSlop.
    moved_ = std::max(moved_, distance(in.screenPosition(), downAt_));
  } else if (wasDown_) {
    restore();
    const bool tap = (engine().frame() - downFrame_) * Engine::kStep <= kTapSeconds && moved_ < kTapSlop;
    GameObject* on = downOn_.get();
    GameObject* tool = picked_.get();
    if (!tap) {
      // A real drag: the finger does the work.
    } else if (on && isTool(*on)) {
      // The object under the press decides, not the one under the release. A second tap on the
      // picked tool empties picked_.
      picked_ = on == tool ? ObjectRef() : on->ref();
    } else if (tool && tool->activeInHierarchy()) {
      const auto* box = tool->getComponent<BoxCollider>();
      Camera* cam = Camera::main(engine());
      if (box && box->enabled() && cam) {
        // The press is aimed at the collider's centre, since the object's own position may lie
        // outside its box. Without an enabled box or a camera nothing starts and the tool stays
        // picked.
        const Vec3 s = cam->worldToScreen(box->worldBounds().center);
        from_ = {s.x, s.y};
        to_ = downAt_;
        phase_ = Phase::Press;
        log("easy touch: carrying \"" + tool->name() + "\"");
      }
    }
  }
}

// Sends at most one pointer event per update, so a full carry takes 1 press, 18 glide, 130 rub and
// 1 release steps before it settles.
void EasyTouch::carry() {
  PointerInput& in = engine().input();
  GameObject* tool = picked_.get();
  switch (phase_) {
    case Phase::Press:
      in.pointerDown(from_);
      if (tool) grow(*tool);
      step_ = 0;
      phase_ = Phase::Glide;
      return;
    case Phase::Glide: {
      ++step_;
      const float k = static_cast<float>(step_) / kGlideSteps;
      // At step 9 of 18, k is 0.5: from (100, 200) to (300, 100) the pointer is at (200, 150).
      in.pointerMove({from_.x + (to_.x - from_.x) * k, from_.y + (to_.y - from_.y) * k});
      if (step_ >= kGlideSteps) {
        step_ = 0;
        phase_ = Phase::Rub;
      }
      return;
    }
    case Phase::Rub: {
      // Round and round over the target, for the tools that rub; the others have hit already.
      ++step_;
      // Half a radian a step makes a turn in about 12.6 steps, so 130 steps go round some ten
      // times. A tool that vanishes or is switched off ends the rub early.
      const float a = static_cast<float>(step_) * 0.5f;
      in.pointerMove({to_.x + kRubRadius * std::cos(a), to_.y + kRubRadius * std::sin(a)});
      if (step_ >= kRubSteps || !tool || !tool->activeInHierarchy()) phase_ = Phase::Release;
      return;
    }
    case Phase::Release:
      in.pointerUp();
      phase_ = Phase::Settle;
      return;
    case Phase::Settle:
      // Waits until the pointer reads as up; otherwise watchFinger() would take the carry's own
      // press for a new one.
      if (in.isDown()) return;
      restore();
      picked_ = {};
      wasDown_ = false;
      phase_ = Phase::Idle;
      return;
    case Phase::Idle:
      return;
  }
}

// Restores first, so a box is never enlarged twice (1.5 x 1.5 = 2.25) with the larger size saved
// as its original. The walk takes in the tool and all its descendants.
void EasyTouch::grow(GameObject& tool) {
  restore();
  std::vector<GameObject*> walk{&tool};
  while (!walk.empty()) {
    GameObject* o = walk.back();
    walk.pop_back();
    if (auto* box = o->getComponent<BoxCollider>()) {
      grown_.push_back({Ref<BoxCollider>(box), box->size});
      box->size = box->size * kGrowth;
    }
    for (int i = 0; i < o->childCount(); ++i) walk.push_back(&o->child(i));
  }
}

void EasyTouch::restore() {
  // Colliders destroyed meanwhile are skipped. A size that other code set while the box was
  // enlarged is overwritten.
  for (Grown& g : grown_)
    if (BoxCollider* box = g.box.get()) box->size = g.size;
  grown_.clear();
}

void EasyTouch::bind(Binder<EasyTouch>& b) { b.method("refresh", &EasyTouch::refresh); }

SW_REGISTER_COMPONENT(EasyTouch);

}  // namespace sw
