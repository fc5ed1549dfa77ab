/*
 * Reads keyframed clips from JSON, writes them back, and plays one clip at a time on an object and
 * those below it. Reading enforces time order, which the searches during playback depend on.
 * play() selects a clip, resolves each track's path to an object and shows the first pose;
 * update() then moves the time on, fires the events it passed and writes the pose last. Events run
 * game code that may edit the clips or restart the player, so the clip is looked up again after
 * them and serial_ reveals a play() or stop() in between.
 */
#include "platform/components/AnimationPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectPath.h"

namespace sw {

using nlohmann::json;

namespace {

// readProperty tries just these, so a property left out here cannot be read from scene data even
// when animPropertyName knows it.
constexpr AnimProperty kProperties[] = {AnimProperty::Position, AnimProperty::Scale,  AnimProperty::Rotation,
                                        AnimProperty::Sprite,   AnimProperty::Alpha,  AnimProperty::Active};

// A step far longer than a looping clip (a huge time scale) fires at most this many passes'
// events; the rest of the passes are skipped rather than hanging the frame.
constexpr int kMaxPassesPerStep = 100;

std::string seconds(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", t);
  return buf;
}

// Keeps error messages short: 61 bytes or more are cut to 57 plus the dots, which makes 60.
std::string shown(const json& j) {
  std::string s = j.dump();
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Runs `fn`, putting `prefix` in front of any DataError it throws.
template <class F>
void within(const std::string& prefix, F&& fn) {
  try {
    fn();
  } catch (const DataError& e) {
    // Nested calls add their prefixes from the inside out, so the message reads as a path: clip
    // "Walk": track 0: key 2: and then the fault. Other exception types pass through unchanged.
    throw DataError(prefix + ": " + e.what());
  }
}

// Makes a misspelt optional key such as "lop" an error instead of a setting that is silently
// ignored. Callers check that j is an object first, since it.key() throws on anything else.
void onlyKeys(const json& j, std::initializer_list<std::string_view> allowed) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      throw DataError("unknown key \"" + it.key() + "\"");
}

float readTime(const json& j) {
  if (!j.is_number()) throwFieldType("a time in seconds", j);
  const float t = j.get<float>();
  // The test runs on the narrowed float, so a number that only a double can hold does not pass as
  // a time.
  if (!std::isfinite(t) || t < 0) throw DataError("time " + shown(j) + " is not a time from 0 on");
  return t;
}

// Returns a reference into j, so j must outlive it; both callers copy the text at once. The
// contains() test has to come first, because [] on a const json with a missing key is undefined.
const std::string& readName(const json& j, const char* key) {
  if (!j.contains(key)) throw DataError(std::string("needs \"") + key + "\"");
  const json& v = j[key];
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) throw DataError(std::string(key) + ": expected a name, got " + shown(v));
  return v.get_ref<const std::string&>();
}

AnimProperty readProperty(const json& j) {
  if (j.is_string())
    for (AnimProperty p : kProperties)
      if (j.get_ref<const std::string&>() == animPropertyName(p)) return p;
  // Values that are not text end up here too, with the same message.
  throw DataError("unknown property " + shown(j) +
                  " (position, scale, rotation, sprite, alpha or active)");
}

// The property alone decides which variant alternative is stored. applyPose asks for the same
// alternative, so the two switches must agree when a property is added.
AnimValue readValue(AnimProperty p, const json& j, LoadContext& ctx) {
  switch (p) {
    case AnimProperty::Position:
    case AnimProperty::Scale: {
      Vec3 v;
      FieldTraits<Vec3>::read(j, v, ctx);
      return v;
    }
    case AnimProperty::Rotation:
    case AnimProperty::Alpha:
      if (!j.is_number()) throwFieldType("a number", j);
      return j.get<float>();
    case AnimProperty::Sprite:
      if (!j.is_string()) throwFieldType("a picture name", j);
      return j.get<std::string>();
    case AnimProperty::Active:
      if (!j.is_boolean()) throwFieldType("true or false", j);
      return j.get<bool>();
  }
  throw DataError("unknown property");
}

json writeValue(const AnimValue& v) {
  if (const auto* p = std::get_if<Vec3>(&v)) return FieldTraits<Vec3>::write(*p);
  if (const auto* p = std::get_if<float>(&v)) return *p;
  if (const auto* p = std::get_if<std::string>(&v)) return *p;
  // Three of the four alternatives are ruled out by now, which leaves bool.
  return std::get<bool>(v);
}

AnimationTrack readTrack(const json& j, LoadContext& ctx) {
  if (!j.is_object()) throwFieldType("a track {\"path\", \"property\", \"keys\"}", j);
  onlyKeys(j, {"path", "property", "keys", "comment"});
  AnimationTrack t;
  if (j.contains("path")) {
    if (!j["path"].is_string()) throw DataError("path: expected a text, got " + shown(j["path"]));
    t.path = j["path"].get<std::string>();
  }
  if (!j.contains("property")) throw DataError("needs \"property\"");
  // Has to be known before the keys are read, as it decides how each value is parsed.
  t.property = readProperty(j["property"]);
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
    throw DataError("needs \"keys\", a list of at least one [time, value]");
  const json& keys = j["keys"];
  for (size_t i = 0; i < keys.size(); ++i) {
    within("key " + std::to_string(i), [&] {
      const json& k = keys[i];
      if (!k.is_array() || k.size() != 2) throwFieldType("[time, value]", k);
      AnimationKey key{readTime(k[0]), readValue(t.property, k[1], ctx)};
      // Equal times are allowed and make a jump. With keys [0, 0], [1, 5], [1, 9] a linear track
      // gives 2.5 at 0.5 s and 9 at 1 s, because sample() takes the last key at or before the
      // time.
      if (!t.keys.empty() && key.time < t.keys.back().time)
        throw DataError("keys are not in time order (" + seconds(key.time) + " after " + seconds(t.keys.back().time) +
                        ")");
      t.keys.push_back(std::move(key));
    });
  }
  return t;
}

AnimationEvent readEvent(const json& j, LoadContext& ctx) {
  if (!j.is_object()) throwFieldType("an event {\"time\", \"method\"}", j);
  onlyKeys(j, {"time", "method", "arg", "comment"});
  AnimationEvent e;
  if (!j.contains("time")) throw DataError("needs \"time\"");
  e.time = readTime(j["time"]);
  e.method = readName(j, "method");
  // Without "arg" the reference stays null, and write() leaves the key out again.
  if (j.contains("arg")) within("arg", [&] { FieldTraits<ObjectRef>::read(j["arg"], e.arg, ctx); });
  return e;
}

// The keys around time t: `a` is the last key at or before t (the first key before it), `b`
// the next one, `u` how far t is from a to b.
struct Sample {
  const AnimationKey* a;
  const AnimationKey* b;
  float u;
};

// Needs at least one key, as front() and back() are undefined on an empty list. For keys at 0, 1
// and 3 s and t = 2, upper_bound finds the key at 3, so a is the key at 1 and u is (2 - 1) / (3 -
// 1) = 0.5.
Sample sample(const std::vector<AnimationKey>& keys, double t) {
  const auto it =
      std::upper_bound(keys.begin(), keys.end(), t, [](double x, const AnimationKey& k) { return x < k.time; });
  // Outside the keys both pointers name the same key and u is 0, so callers hold the end value
  // without a case of their own.
  if (it == keys.begin()) return {&keys.front(), &keys.front(), 0};
  if (it == keys.end()) return {&keys.back(), &keys.back(), 0};
  const AnimationKey& a = *(it - 1);
  const AnimationKey& b = *it;  // b.time > t >= a.time, so the span is above 0
  return {&a, &b, static_cast<float>((t - a.time) / (b.time - a.time))};
}

template <class V>
const V* linear(const Sample& s, V& scratch) {
  // Either key may hold another type when game code built the clip; the null result makes
  // applyPose leave the object alone. Otherwise the result points at the caller's scratch and
  // lives as long as that does.
  const V* a = std::get_if<V>(&s.a->value);
  const V* b = std::get_if<V>(&s.b->value);
  if (!a || !b) return nullptr;
  scratch = *a + (*b - *a) * s.u;
  return &scratch;
}

}  // namespace

// These names are the data format: readProperty compares against them and write() emits them, so
// changing one makes existing scene data unreadable.
const char* animPropertyName(AnimProperty p) {
  switch (p) {
    case AnimProperty::Position: return "position";
    case AnimProperty::Scale: return "scale";
    case AnimProperty::Rotation: return "rotation";
    case AnimProperty::Sprite: return "sprite";
    case AnimProperty::Alpha: return "alpha";
    case AnimProperty::Active: return "active";
  }
  return "?";
}

// applyPose makes the same split through its own cases, so a new property has to be placed in
// both.
bool animPropertyStepped(AnimProperty p) { return p == AnimProperty::Sprite || p == AnimProperty::Active; }

// --- scene data -------------------------------------------------------------------------------

void FieldTraits<AnimationClip>::read(const json& j, AnimationClip& out, LoadContext& ctx) {
  if (!j.is_object()) throwFieldType("a clip {\"name\", \"length\", \"tracks\", \"events\"}", j);
  // Filled in locally and moved to `out` at the end, so a fault leaves `out` as it was.
  AnimationClip c;
  // Read ahead of the other parts so that their errors can carry the clip's name.
  c.name = readName(j, "name");
  within("clip \"" + c.name + "\"", [&] {
    onlyKeys(j, {"name", "length", "loop", "tracks", "events", "comment"});
    if (j.contains("loop")) {
      if (!j["loop"].is_boolean()) throw DataError("loop: expected true or false, got " + shown(j["loop"]));
      c.loop = j["loop"].get<bool>();
    }
    float last = 0;  // latest key or event time
    if (j.contains("tracks")) {
      const json& tracks = j["tracks"];
      if (!tracks.is_array()) throw DataError("tracks: expected a list");
      for (size_t i = 0; i < tracks.size(); ++i)
        within("track " + std::to_string(i), [&] {
          c.tracks.push_back(readTrack(tracks[i], ctx));
          // Keys are in time order and there is at least one, so the last key is the track's
          // latest time.
          last = std::max(last, c.tracks.back().keys.back().time);
        });
    }
    if (j.contains("events")) {
      const json& events = j["events"];
      if (!events.is_array()) throw DataError("events: expected a list");
      for (size_t i = 0; i < events.size(); ++i)
        within("event " + std::to_string(i), [&] {
          c.events.push_back(readEvent(events[i], ctx));
          last = std::max(last, c.events.back().time);
        });
      // Events fire in time order; equal times keep the order they were written in.
      std::stable_sort(c.events.begin(), c.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (j.contains("length")) {
      within("length", [&] { c.length = readTime(j["length"]); });
      // With a last key at 2 s, a length of 1.5 is refused, while leaving the length out gives 2.
      if (last > c.length)
        throw DataError("a key or event at " + seconds(last) + " is past the clip's length of " + seconds(c.length));
    } else {
      c.length = last;
    }
    // update() wraps by subtracting the length, so with a length of 0 the time would never drop
    // below it.
    if (c.loop && c.length <= 0) throw DataError("a looping clip needs a length above 0");
  });
  out = std::move(c);
}

// Writes length and loop even when the source data left them out. Any "comment" is lost, since
// reading does not keep it.
json FieldTraits<AnimationClip>::write(const AnimationClip& c) {
  json tracks = json::array();
  for (const auto& t : c.tracks) {
    json keys = json::array();
    for (const auto& k : t.keys) keys.push_back(json::array({k.time, writeValue(k.value)}));
    tracks.push_back({{"path", t.path}, {"property", animPropertyName(t.property)}, {"keys", std::move(keys)}});
  }
  json events = json::array();
  for (const auto& e : c.events) {
    json ev = {{"time", e.time}, {"method", e.method}};
    if (!e.arg.id().isNull()) ev["arg"] = FieldTraits<ObjectRef>::write(e.arg);
    events.push_back(std::move(ev));
  }
  return {{"name", c.name}, {"length", c.length}, {"loop", c.loop}, {"tracks", std::move(tracks)}, {"events", std::move(events)}};
}

void FieldTraits<std::vector<AnimationClip>>::read(const json& j, std::vector<AnimationClip>& out, LoadContext& ctx) {
  if (!j.is_array()) throwFieldType("a list of clips", j);
  std::vector<AnimationClip> clips(j.size());
  std::set<std::string> names;
  for (size_t i = 0; i < j.size(); ++i) {
    within("element " + std::to_string(i), [&] {
      FieldTraits<AnimationClip>::read(j[i], clips[i], ctx);
      // Names must be unique because findClip stops at the first match, which would leave a second
      // clip of that name unreachable.
      if (!names.insert(clips[i].name).second) throw DataError("a second clip named \"" + clips[i].name + "\"");
    });
  }
  out = std::move(clips);
}

json FieldTraits<std::vector<AnimationClip>>::write(const std::vector<AnimationClip>& v) {
  json a = json::array();
  for (const auto& c : v) a.push_back(FieldTraits<AnimationClip>::write(c));
  return a;
}

// --- playback ---------------------------------------------------------------------------------

const AnimationClip* AnimationPlayer::findClip(std::string_view name) const {
  // The result points into `clips`, so it is good only until the list is changed.
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

const AnimationClip* AnimationPlayer::currentClip() {
  // Game code may edit `clips`, so the remembered index is only a hint.
  if (clipIndex_ < clips.size() && clips[clipIndex_].name == stateName_) return &clips[clipIndex_];
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == stateName_) {
      clipIndex_ = i;
      return &clips[i];
    }
  return nullptr;
}

bool AnimationPlayer::play(std::string_view state) {
  const AnimationClip* clip = findClip(state);
  if (!clip) {
    // Nothing has been changed yet, so a state that is already running carries on.
    log("animation: \"" + gameObject().name() + "\" has no state \"" + std::string(state) + "\"");
    return false;
  }
  stateName_ = clip->name;
  clipIndex_ = static_cast<size_t>(clip - clips.data());
  time_ = 0;
  running_ = true;
  atStart_ = true;
  // Tells an update() whose event made this call that its step is over, even when the same state
  // is played again.
  ++serial_;
  // Must precede applyPose, which reads targets_. Paths are resolved once per play, so a child
  // added later is not picked up until the next one.
  resolveTargets(*clip);
  applyPose(*clip, 0);
  return true;
}

// Leaves time_ and stateName_ alone, and moves the serial on so that a step in progress writes no
// further pose.
void AnimationPlayer::stop() {
  running_ = false;
  atStart_ = false;
  ++serial_;
}

bool AnimationPlayer::isPlaying() const { return running_ && isActiveAndEnabled(); }

void AnimationPlayer::onEnable() {
  if (!playOnEnable) return;  // a frozen state, if any, carries on
  // A defaultState that matches no clip does not fall back to the first one; play() logs it and
  // nothing starts.
  const std::string state = !defaultState.empty() ? defaultState : clips.empty() ? std::string() : clips.front().name;
  if (!state.empty()) play(state);
}

void AnimationPlayer::resolveTargets(const AnimationClip& clip) {
  // Starts every track with a null target; a track whose path fails keeps it and is skipped, while
  // the others still play.
  targets_.assign(clip.tracks.size(), ObjectRef());
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& t = clip.tracks[i];
    GameObject* o = objectBelow(gameObject(), t.path);
    const std::string where = "animation: \"" + gameObject().name() + "\" clip \"" + clip.name + "\" track " +
                              std::to_string(i);
    if (!o) {
      log(where + ": no object at path \"" + t.path + "\"");
      continue;
    }
    const bool needsSprite = t.property == AnimProperty::Sprite;
    const bool needsColour = t.property == AnimProperty::Alpha;
    if (needsSprite && !o->getComponent<SpriteRenderer>())
      log(where + ": \"" + o->name() + "\" has no SpriteRenderer");
    if (needsColour && !o->getComponent<SpriteRenderer>() && !o->getComponent<TextMesh>())
      log(where + ": \"" + o->name() + "\" has no SpriteRenderer or TextMesh");
    // Set even when the renderer is missing: applyPose looks for the component each time, so one
    // added later is animated.
    targets_[i] = o->ref();
  }
}

void AnimationPlayer::applyPose(const AnimationClip& clip, double t) {
  // Targets pair with tracks by index, and game code may have changed the number of tracks since
  // play().
  const size_t n = std::min(clip.tracks.size(), targets_.size());
  for (size_t i = 0; i < n; ++i) {
    GameObject* o = targets_[i].get();
    const AnimationTrack& track = clip.tracks[i];
    if (!o || track.keys.empty()) continue;
    const Sample s = sample(track.keys, t);
    Vec3 v;
    float f = 0;
    switch (track.property) {
      case AnimProperty::Position:
        if (linear(s, v)) o->setLocalPosition(v);
        break;
      case AnimProperty::Scale:
        if (linear(s, v)) o->setLocalScale(v);
        break;
      case AnimProperty::Rotation:
        // Degrees are interpolated as plain numbers: keys at 350 and 10 pass through 180 halfway,
        // and 0 to 720 makes two full turns.
        if (linear(s, f)) o->setLocalRotation(Quat::fromZDeg(f));
        break;
      case AnimProperty::Alpha:
        if (linear(s, f)) {
          // Writes the opacity alone, to both components if the object has both, and leaves the
          // rest of the colour to others.
          if (auto* sr = o->getComponent<SpriteRenderer>()) sr->color.a = f;
          if (auto* tm = o->getComponent<TextMesh>()) tm->color.a = f;
        }
        break;
      case AnimProperty::Sprite:
        // Uses the earlier key alone, so the picture holds until the next key's time is reached.
        if (const auto* name = std::get_if<std::string>(&s.a->value))
          if (auto* sr = o->getComponent<SpriteRenderer>()) sr->setSprite(*name);
        break;
      case AnimProperty::Active:
        if (const auto* on = std::get_if<bool>(&s.a->value)) o->setActive(*on);
        break;
    }
  }
}

bool AnimationPlayer::stillRunning(uint64_t serial) const {
  // An event may play another state, stop, disable or destroy the player: the step ends there.
  return engine().component(id()) == this && serial_ == serial && isActiveAndEnabled();
}

// Covers the times after `from` up to and including `to`, plus `from` itself when includeFrom is
// set. With events at 0, 0.5 and 1, a first step to 0.5 fires two and the next step to 1 fires the
// third alone, so none fires twice. Returns false when the caller must end its step.
bool AnimationPlayer::fireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
  struct Call {
    std::string method;
    ObjectRef arg;
  };
  std::vector<Call> due;  // copied: a called method may edit the clip list
  for (const auto& e : clip.events) {
    // Relies on the events being in time order.
    if (e.time > to) break;
    if (e.time > from || (includeFrom && e.time >= from)) due.push_back({e.method, e.arg});
  }
  const uint64_t serial = serial_;
  for (const Call& c : due) {
    engine().sendMessage(gameObject(), c.method, c.arg);
    // The calls still waiting in `due` are dropped, since they belong to a state that no longer
    // runs.
    if (!stillRunning(serial)) return false;
  }
  return true;
}

void AnimationPlayer::update() {
  if (!running_) return;
  const AnimationClip* clip = currentClip();
  if (!clip) {  // the clip left the list
    running_ = false;
    return;
  }
  const uint64_t serial = serial_;
  // Length and loop are copied, so the whole step uses one set of values even if an event edits
  // the clip.
  const double length = clip->length;
  const bool loop = clip->loop;
  double from = time_;
  bool includeFrom = atStart_;
  // Cleared before any event fires, so that a play() made by an event can set it again and have it
  // last.
  atStart_ = false;
  double t = from + deltaTime();

  if (!loop) {
    // Stops exactly on the end, so events placed at the length fire and the final pose is that of
    // the last frame.
    t = std::min(t, length);
    time_ = t;
    if (t >= length) running_ = false;  // before the events: one of them may play it again
    if (!fireEvents(*clip, from, t, includeFrom)) return;
  } else {
    // Each wrap ends one pass (its events up to the end) and starts the next (from 0).
    for (int passes = 0; t >= length; ++passes) {
      if (passes == kMaxPassesPerStep) {
        // With length 1 and a step from 0 to 250.5, a hundred passes leave 150.5 and fmod leaves
        // 0.5, so the events from 0 to 0.5 still fire.
        t = std::fmod(t, length);
        from = 0;
        includeFrom = true;
        break;
      }
      // Methods called now see stateTime() at the end of the pass. With length 2, a step of 3 from
      // 1.5 gives t = 4.5: it fires the events after 1.5 up to 2, then a full pass from 0 to 2,
      // and the code below the loop fires 0 to 0.5.
      time_ = length;
      if (!fireEvents(*clip, from, length, includeFrom)) return;
      // The events may have moved or removed the clip, so the old pointer cannot be used for the
      // next pass.
      if (!(clip = currentClip())) return;
      t -= length;
      from = 0;
      includeFrom = true;
    }
    time_ = t;
    if (!fireEvents(*clip, from, t, includeFrom)) return;
  }
  // After a play() the new state has already shown its pose, and after a stop() the pose must
  // stay, so neither may be overwritten here. Coming after the events, the pose wins over what
  // they wrote to the same properties.
  if (serial_ != serial || !(clip = currentClip())) return;
  applyPose(*clip, time_);
}

void AnimationPlayer::bind(Binder<AnimationPlayer>& b) {
  b.field("clips", &AnimationPlayer::clips);
  b.field("defaultState", &AnimationPlayer::defaultState);
  b.field("playOnEnable", &AnimationPlayer::playOnEnable);
}

SW_REGISTER_COMPONENT(AnimationPlayer);

}  // namespace sw
