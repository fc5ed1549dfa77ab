#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace sw {

namespace {

bool isMove(TweenKind k) { return k == TweenKind::MoveTo || k == TweenKind::MoveBy; }
bool isScale(TweenKind k) { return k == TweenKind::ScaleTo || k == TweenKind::ScaleBy; }
bool isTo(TweenKind k) { return k == TweenKind::MoveTo || k == TweenKind::ScaleTo || k == TweenKind::RotateTo; }

// Shortest signed turn from `from` to `to`, in (-180, 180].
float shortestTurn(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

float axis(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float& axis(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

}  // namespace

TweenRequest linearTween(TweenKind kind, Vec3 value, uint8_t axes, float seconds) {
  TweenRequest r;
  r.kind = kind;
  r.value = value;
  r.axes = axes;
  r.duration = seconds;
  r.ease = Ease::Linear;
  return r;
}

TweenRequest withCallback(TweenRequest r, const GameObject& target, const char* method) {
  r.callbackTarget = target.ref();
  r.callback = method;
  return r;
}

TweenRequest inLocalSpace(TweenRequest r) {
  r.local = true;
  return r;
}

TweenRequest withLoop(TweenRequest r, LoopMode mode) {
  r.loop = mode;
  return r;
}

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
  tweens_.reserve(256);
  finished_.reserve(64);
}

Vec3 TweenManager::current(const GameObject& o, const TweenRequest& r) const {
  if (isMove(r.kind)) return r.local ? o.localPosition() : o.position();
  if (isScale(r.kind)) return o.localScale();
  return (r.local ? o.localRotation() : o.rotation()).eulerDeg();
}

bool TweenManager::start(GameObject& o, const TweenRequest& r) {
  const auto k = static_cast<size_t>(r.kind);
  if (uint32_t slot = o.tweenSlots[k]) {
    if (tweens_[slot - 1].request == r) return false;  // the same tween again: keep the running one
    removeAt(slot - 1);
  }
  Tween t;
  t.object = o.id();
  t.request = r;
  tweens_.push_back(std::move(t));
  o.tweenSlots[k] = static_cast<uint32_t>(tweens_.size());
  return true;
}

int TweenManager::count(const GameObject& o, TweenKind kind) const {
  return o.tweenSlots[static_cast<size_t>(kind)] ? 1 : 0;
}

void TweenManager::pause(GameObject& o, TweenKind kind) {
  if (uint32_t slot = o.tweenSlots[static_cast<size_t>(kind)]) tweens_[slot - 1].paused = true;
}

void TweenManager::resume(GameObject& o, TweenKind kind) {
  if (uint32_t slot = o.tweenSlots[static_cast<size_t>(kind)]) tweens_[slot - 1].paused = false;
}

void TweenManager::stop(GameObject& o, TweenKind kind) {
  if (uint32_t slot = o.tweenSlots[static_cast<size_t>(kind)]) removeAt(slot - 1);
}

void TweenManager::stopAll(GameObject& o) {
  for (size_t k = 0; k < static_cast<size_t>(TweenKind::Count); ++k)
    if (uint32_t slot = o.tweenSlots[k]) removeAt(slot - 1);
}

void TweenManager::dropObject(SlotId id) {
  if (GameObject* o = engine_.object(id)) stopAll(*o);
}

void TweenManager::removeAt(size_t i) {
  const auto kind = static_cast<size_t>(tweens_[i].request.kind);
  if (GameObject* o = engine_.object(tweens_[i].object); o && o->tweenSlots[kind] == i + 1) o->tweenSlots[kind] = 0;
  const size_t last = tweens_.size() - 1;
  if (i != last) {
    tweens_[i] = std::move(tweens_[last]);
    const auto mk = static_cast<size_t>(tweens_[i].request.kind);
    if (GameObject* m = engine_.object(tweens_[i].object)) m->tweenSlots[mk] = static_cast<uint32_t>(i + 1);
  }
  tweens_.pop_back();
}

void TweenManager::apply(GameObject& o, const Tween& t, float progress) const {
  const TweenRequest& r = t.request;
  Vec3 v = current(o, r);
  for (int a = 0; a < 3; ++a)
    if (r.axes & (1 << a))  // the end is the target itself, not a rounding away from it
      axis(v, a) = progress >= 1 ? axis(t.target, a) : axis(t.from, a) + (axis(t.target, a) - axis(t.from, a)) * progress;
  if (isMove(r.kind)) {
    if (r.local) o.setLocalPosition(v);
    else o.setPosition(v);
  } else if (isScale(r.kind)) {
    o.setLocalScale(v);
  } else if (r.local) {
    o.setLocalRotation(Quat::fromEulerDeg(v));
  } else {
    o.setRotation(Quat::fromEulerDeg(v));
  }
}

void TweenManager::update(float dt) {
  finished_.clear();
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = tweens_[i];
    if (t.paused) continue;
    GameObject* o = engine_.object(t.object);
    if (!o) {
      finished_.push_back(i);
      continue;
    }
    const TweenRequest& r = t.request;
    t.elapsed += dt;
    if (t.elapsed + 1e-5 < r.delay) continue;
    if (!t.begun) {
      t.begun = true;
      t.from = current(*o, r);
      t.target = t.from;
      for (int a = 0; a < 3; ++a) {
        if (!(r.axes & (1 << a))) continue;
        const float want = axis(r.value, a);
        if (r.kind == TweenKind::RotateTo) axis(t.target, a) = axis(t.from, a) + shortestTurn(axis(t.from, a), want);
        else axis(t.target, a) = isTo(r.kind) ? want : axis(t.from, a) + want;
      }
    }
    const double run = t.elapsed - r.delay;
    // The end counts as reached within the clock's tolerance: a 1 s tween ends on step 60.
    const bool atEnd = r.duration <= 0 || run + 1e-5 >= r.duration;
    const float p = atEnd && r.loop == LoopMode::None ? 1.0f : static_cast<float>(run / r.duration);
    switch (r.loop) {
      case LoopMode::None:
        if (p >= 1) {
          apply(*o, t, 1);
          finished_.push_back(i);
        } else {
          apply(*o, t, applyEase(r.ease, p));
        }
        break;
      case LoopMode::Loop: {
        const float f = r.duration > 0 ? p - std::floor(p) : 1.0f;
        apply(*o, t, applyEase(r.ease, f));
        break;
      }
      case LoopMode::PingPong: {
        if (r.duration <= 0) {
          apply(*o, t, 1);
          break;
        }
        const float cycle = std::floor(p);
        const float f = p - cycle;
        t.forward = std::fmod(cycle, 2.0f) < 1;
        apply(*o, t, applyEase(r.ease, t.forward ? f : 1 - f));
        break;
      }
    }
  }
  if (finished_.empty()) return;
  // Callbacks run after the finished tweens are gone, so that a callback may start a new
  // tween of the same kind on the same object.
  struct Callback {
    ObjectRef target;
    std::string method;
  };
  std::vector<Callback> callbacks;
  for (auto it = finished_.rbegin(); it != finished_.rend(); ++it) {
    Tween& t = tweens_[*it];
    if (engine_.object(t.object) && !t.request.callback.empty())
      callbacks.push_back({t.request.callbackTarget, std::move(t.request.callback)});
    removeAt(*it);
  }
  for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) {
    // A target that is gone ends the chain quietly, as a missing object ends any step.
    if (GameObject* target = it->target.get()) engine_.sendMessage(*target, it->method);
  }
}

}  // namespace sw
