#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace sw {

namespace {

constexpr size_t kLookAhead = 64;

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

Vec3 current(const GameObject& o, TweenKind kind, bool local) {
  if (isMove(kind)) return local ? o.localPosition() : o.position();
  if (isScale(kind)) return o.localScale();
  return (local ? o.localRotation() : o.rotation()).eulerDeg();
}

// applyEase with its most common curve inline; the same values for every input.
float eased(Ease e, float t) {
  if (e != Ease::Linear) return applyEase(e, t);
  return t <= 0 ? 0 : t >= 1 ? 1 : t;
}

// Writes the value at `progress` (eased) of a tween from `from` to `target`.
void apply(GameObject& o, TweenKind kind, bool local, uint8_t axes, const Vec3& from, const Vec3& target,
           float progress) {
  // An axis the tween does not set keeps the object's current value; when it sets all three
  // there is nothing to read (a world read walks the parent chain).
  Vec3 v;
  if ((axes & AxisAll) == AxisAll) {
    // The end is the target itself, not a rounding away from it.
    v = progress >= 1 ? target : from + (target - from) * progress;
  } else {
    v = current(o, kind, local);
    for (int a = 0; a < 3; ++a)
      if (axes & (1 << a))
        axis(v, a) = progress >= 1 ? axis(target, a) : axis(from, a) + (axis(target, a) - axis(from, a)) * progress;
  }
  if (isMove(kind)) {
    if (local) o.setLocalPosition(v);
    else o.setPosition(v);
  } else if (isScale(kind)) {
    o.setLocalScale(v);
  } else if (local) {
    o.setLocalRotation(Quat::fromEulerDeg(v));
  } else {
    o.setRotation(Quat::fromEulerDeg(v));
  }
}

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
  requests_.reserve(256);
  finished_.reserve(64);
}

uint32_t TweenManager::slotOf(SlotId object, TweenKind kind) const {
  if (object.index >= slots_.size()) return 0;
  const uint32_t slot = slots_[object.index][static_cast<size_t>(kind)];
  // A slot index outlives its object only until the object's tweens are dropped; check anyway.
  return slot && tweens_[slot - 1].object == object ? slot : 0;
}

bool TweenManager::start(GameObject& o, const TweenRequest& r) {
  const SlotId id = o.id();
  if (uint32_t slot = slotOf(id, r.kind)) {
    if (requests_[slot - 1] == r) return false;  // the same tween again: keep the running one
    removeAt(slot - 1);
  }
  Tween t;
  t.obj = engine_.object(id);
  t.object = id;
  t.delay = r.delay;
  t.duration = r.duration;
  t.kind = r.kind;
  t.axes = r.axes;
  t.ease = r.ease;
  t.loop = r.loop;
  t.local = r.local;
  tweens_.push_back(t);
  requests_.push_back(r);
  if (id.index >= slots_.size()) slots_.resize(id.index + 1);
  slots_[id.index][static_cast<size_t>(r.kind)] = static_cast<uint32_t>(tweens_.size());
  return true;
}

int TweenManager::count(const GameObject& o, TweenKind kind) const { return slotOf(o.id(), kind) ? 1 : 0; }

void TweenManager::markPlain(Tween& t) {
  t.plain = t.begun && !t.paused && t.obj && t.loop == LoopMode::None && t.ease == Ease::Linear &&
            (t.axes & AxisAll) == AxisAll && isMove(t.kind) && !t.local;
}

void TweenManager::pause(GameObject& o, TweenKind kind) {
  if (uint32_t slot = slotOf(o.id(), kind)) {
    tweens_[slot - 1].paused = true;
    markPlain(tweens_[slot - 1]);
  }
}

void TweenManager::resume(GameObject& o, TweenKind kind) {
  if (uint32_t slot = slotOf(o.id(), kind)) {
    tweens_[slot - 1].paused = false;
    markPlain(tweens_[slot - 1]);
  }
}

void TweenManager::stop(GameObject& o, TweenKind kind) {
  if (uint32_t slot = slotOf(o.id(), kind)) removeAt(slot - 1);
}

void TweenManager::stopAll(GameObject& o) { dropObject(o.id()); }

void TweenManager::dropObject(SlotId id) {
  for (size_t k = 0; k < kKinds; ++k)
    if (uint32_t slot = slotOf(id, static_cast<TweenKind>(k))) removeAt(slot - 1);
}

void TweenManager::removeAt(size_t i) {
  const Tween& gone = tweens_[i];
  uint32_t& own = slots_[gone.object.index][static_cast<size_t>(gone.kind)];
  if (own == i + 1) own = 0;
  const size_t last = tweens_.size() - 1;
  if (i != last) {
    tweens_[i] = tweens_[last];
    requests_[i] = std::move(requests_[last]);
    // Only a slot that still names the moved tween follows it: a tween left over from a
    // destroyed object must not take the slot of a newer object at the same index.
    uint32_t& moved = slots_[tweens_[i].object.index][static_cast<size_t>(tweens_[i].kind)];
    if (moved == last + 1) moved = static_cast<uint32_t>(i + 1);
  }
  tweens_.pop_back();
  requests_.pop_back();
}

void TweenManager::begin(GameObject& o, Tween& t, const TweenRequest& r) const {
  t.begun = true;
  t.from = current(o, t.kind, t.local);
  t.target = t.from;
  for (int a = 0; a < 3; ++a) {
    if (!(t.axes & (1 << a))) continue;
    const float want = axis(r.value, a);
    if (t.kind == TweenKind::RotateTo) axis(t.target, a) = axis(t.from, a) + shortestTurn(axis(t.from, a), want);
    else axis(t.target, a) = isTo(t.kind) ? want : axis(t.from, a) + want;
  }
  markPlain(t);
}

void TweenManager::update(float dt) {
  finished_.clear();
  // Time never runs backwards here, so a begun tween's delay stays passed.
  const bool plainPath = dt >= 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = tweens_[i];
    // The objects lie wherever they were made; asking for one a few tweens ahead hides most
    // of the wait for it when there are more tweens than the cache holds.
    if (i + kLookAhead < count) __builtin_prefetch(&tweens_[i + kLookAhead].obj->transform(), 1);
    if (t.plain && plainPath) {
      // The general path below, for this kind, without its tests that cannot fail.
      t.elapsed += dt;
      const double run = t.elapsed - t.delay;
      const float p = t.duration <= 0 || run + 1e-5 >= t.duration ? 1.0f : static_cast<float>(run / t.duration);
      if (p >= 1) {
        finished_.push_back(i);
        t.obj->setPosition(t.target);
      } else {
        t.obj->setPosition(t.from + (t.target - t.from) * (p <= 0 ? 0 : p));
      }
      continue;
    }
    if (t.paused) continue;
    GameObject* o = t.obj;
    if (!o) {
      finished_.push_back(i);
      continue;
    }
    t.elapsed += dt;
    if (t.elapsed + 1e-5 < t.delay) continue;
    if (!t.begun) begin(*o, t, requests_[i]);
    const double run = t.elapsed - t.delay;
    // The end counts as reached within the clock's tolerance: a 1 s tween ends on step 60.
    const bool atEnd = t.duration <= 0 || run + 1e-5 >= t.duration;
    const float p = atEnd && t.loop == LoopMode::None ? 1.0f : static_cast<float>(run / t.duration);
    float progress = 1;
    switch (t.loop) {
      case LoopMode::None:
        if (p >= 1) finished_.push_back(i);
        else progress = eased(t.ease, p);
        break;
      case LoopMode::Loop: {
        const float f = t.duration > 0 ? p - std::floor(p) : 1.0f;
        progress = eased(t.ease, f);
        break;
      }
      case LoopMode::PingPong: {
        if (t.duration <= 0) break;
        const float cycle = std::floor(p);
        const float f = p - cycle;
        t.forward = std::fmod(cycle, 2.0f) < 1;
        progress = eased(t.ease, t.forward ? f : 1 - f);
        break;
      }
    }
    apply(*o, t.kind, t.local, t.axes, t.from, t.target, progress);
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
    TweenRequest& r = requests_[*it];
    if (engine_.object(tweens_[*it].object) && !r.callback.empty())
      callbacks.push_back({r.callbackTarget, std::move(r.callback)});
    removeAt(*it);
  }
  for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) {
    // A target that is gone ends the chain quietly, as a missing object ends any step.
    if (GameObject* target = it->target.get()) engine_.sendMessage(*target, it->method);
  }
}

}  // namespace sw
