/*
 * Plays seeded random input into a game until an invariant breaks or the event budget is spent,
 * then shrinks the events to a short script that breaks it the same way. For each step a chooser
 * looks at the live objects and writes an event as script lines; a watcher runs those lines,
 * listens to the trace and checks the invariants. Events are kept deflated as they are played and
 * are read back for the shrinking. Replays use the same watcher, and two failures count as the
 * same when their signatures match. The watcher must be given its starting state before its first
 * check, since reactions are measured against it.
 */
#include "platform/headless/Monkey.h"

#include "platform/core/ProcessStats.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/headless/ScriptCommands.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/SettingsStore.h"

namespace sw::headless {

namespace {

// splitmix64: the same numbers on every platform and standard library, which the
// distributions of <random> do not promise.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  /// A whole number in [lo, hi].
  int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
  // Keeps the top 24 bits, as many as a float holds exactly, so the largest result is (2^24 - 1) /
  // 2^24 and rounding can never give 1.
  float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ULL << 24); }

 private:
  uint64_t state_;
};

// Without a precision argument to_chars writes the shortest text that reads back as the same
// float, whatever the locale, so a replayed script gets the same coordinates: 0.1f becomes "0.1".
std::string number(float v) {
  if (v == 0) v = 0;  // no "-0"
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// An unknown size (-1) becomes 0, so the memory limit cannot trip on a machine that does not
// report it.
long residentMb() { return std::max(0L, residentKb()) / 1024; }

// FNV-1a: xor the byte, then multiply, so the order of the bytes matters as well as their values.
uint64_t mix(uint64_t h, std::string_view bytes) {
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
  return (h ^ 0xff) * 0x100000001b3ULL;  // a separator, so "ab"+"c" differs from "a"+"bc"
}

// Hashes the bytes as they lie in memory, so the result depends on the machine's byte order; it is
// compared only within one run.
uint64_t mix(uint64_t h, long long v) { return mix(h, std::string_view(reinterpret_cast<const char*>(&v), sizeof v)); }

// The first enabled box of an object that is active along with its parents, or nullptr. This is
// what "touchable" means for both the signature and the chooser.
BoxCollider* liveCollider(const GameObject& o) {
  if (!o.activeInHierarchy()) return nullptr;
  for (Component* c : o.components())
    if (auto* box = dynamic_cast<BoxCollider*>(c); box && box->enabled()) return box;
  return nullptr;
}

// Names a pop-up's closing button carries: "RankClose", "Cross", "BackNo", "NoExit", "OkButton".
bool looksLikeClose(const std::string& name) {
  // The longer words are matched in any case, but "No" below is matched in the original spelling:
  // "BackNo" and "NoExit" count, "Casino" and "Notice" do not.
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("close") != std::string::npos || lower.find("cross") != std::string::npos ||
      lower.find("cancel") != std::string::npos)
    return true;
  const bool endsNo = name.size() >= 2 && name.compare(name.size() - 2, 2, "No") == 0;
  const bool startsNo = name.size() > 2 && name.compare(0, 2, "No") == 0 && std::isupper(static_cast<unsigned char>(name[2]));
  return endsNo || startsNo || name == "Ok" || name.rfind("OkButton", 0) == 0;
}

// What the monkey watches of one running game.
class Watch {
 public:
  // Keeps a reference to the options, so they must outlive it. `scenes` may be null, as in a
  // replay, and without `ownBytes` nothing is taken off the measured memory.
  Watch(const MonkeyOptions& options, std::vector<std::string>* scenes, std::function<size_t()> ownBytes = {})
      : options_(options), scenes_(scenes), ownBytes_(std::move(ownBytes)) {}

  int peakObjects = 0;
  long peakResidentMb = 0;

  // The sink holds a pointer to this object, so the Watch has to outlive the game that writes to
  // it; callers declare it before they launch.
  Trace::Sink sink() {
    return [this](const std::string& line) { take(line); };
  }

  /// Runs one event; answers the failure it caused (invariant empty when none).
  MonkeyFailure play(Engine& engine, ScriptRunner& runner, const MonkeyEvent& event, bool& quit) {
    quit = false;
    std::string text;
    for (const std::string& l : event.lines) text += l + "\n";
    ParseError perr;
    const auto script = parseScript(text, "monkey", ScriptCommands::instance(), perr);
    // A refused line ends the run as a failure of its own, so a mismatch between the chooser and
    // the script parser shows at once.
    if (!script) return {"command", "the monkey wrote a line the runner refuses: " + perr.message, "command"};
    const uint64_t before = engine.frame();
    // A lone wait gives the game nothing to react to, so its frames are left out of the input time
    // and waiting alone never adds up to "stuck".
    const bool isWait = script->commands.size() == 1 && script->commands[0].word == "wait";
    const ScriptRunner::Outcome outcome = runner.run(*script);
    if (outcome == ScriptRunner::Outcome::Failed) {
      // The newest error line is taken as the reason, since the failing command comes last.
      const std::string why = errors_.empty() ? std::string("a command failed") : errors_.back();
      return {"command", "a command could not be carried out: " + why, "command"};
    }
    if (outcome == ScriptRunner::Outcome::Quit) {
      // After a quit no invariants are checked; the caller decides whether to start the game
      // again.
      quit = true;
      return {};
    }
    if (!isWait) inputSeconds_ += static_cast<double>(engine.frame() - before) * Engine::kStep;
    return check(engine);
  }

  /// The invariants after an event.
  MonkeyFailure check(Engine& engine) {
    // Errors come first because they usually explain the rest. The text is part of the signature,
    // so shrinking accepts only a replay whose first error reads the same.
    if (!errors_.empty()) {
      const std::string e = errors_.front();
      return {"error", "an error line: " + e, "error:" + e};
    }
    if (!written_.invariant.empty()) return written_;
    // Also what the store holds now, in case a value got there without a write line.
    if (SettingsStore* store = engine.services().store; store && !options_.stored.empty()) {
      const auto all = store->all();
      for (const StoredRule& rule : options_.stored) {
        const auto it = all.find(rule.key);
        // A key that was never stored breaks no rule. A value that is not an int reaches breaks()
        // as nullptr and counts as a text.
        if (it == all.end()) continue;
        if (MonkeyFailure f = breaks(rule, std::get_if<int>(&it->second)); !f.invariant.empty()) return f;
      }
    }
    int objects = 0;
    // The walk that makes the signature also counts the objects, inactive ones included, so hidden
    // objects that pile up still reach the limit.
    const uint64_t state = signature(engine, objects);
    peakObjects = std::max(peakObjects, objects);
    if (objects > options_.maxObjects)
      return {"memory", std::to_string(objects) + " live objects, more than " + std::to_string(options_.maxObjects),
              "memory:objects"};
    // The game's memory: what the monkey keeps of the run is not the game's.
    const long own = ownBytes_ ? static_cast<long>(ownBytes_() >> 20) : 0;
    // With 300 MB resident and 4 MB of kept events the game is charged 296 MB. The floor of 0
    // covers an unknown resident size, where the subtraction would go negative.
    const long mb = std::max(0L, residentMb() - own);
    peakResidentMb = std::max(peakResidentMb, mb);
    if (mb > options_.maxResidentMb)
      return {"memory", std::to_string(mb) + " MB resident, more than " + std::to_string(options_.maxResidentMb) + " MB",
              "memory:resident"};
    // Either sign of life restarts the clock: a trace line since the last check, or a changed
    // signature. The flag is cleared here so that each line counts for one check.
    if (reacted_ || state != lastState_) {
      inputSeconds_ = 0;
      lastState_ = state;
      reacted_ = false;
    } else if (inputSeconds_ > options_.stuckSeconds) {
      const std::string scene = engine.scenes().currentName();
      // The signature names the scene but not the seconds, because a shortened replay gets stuck
      // after a different amount of input.
      return {"stuck",
              "scene \"" + scene + "\" gave no reaction to " + number(static_cast<float>(inputSeconds_)) +
                  " s of input (more than " + number(static_cast<float>(options_.stuckSeconds)) + " s)",
              "stuck:" + scene};
    }
    return {};
  }

  /// Starts the reaction clock on the state the game booted into.
  void begin(Engine& engine) {
    int objects = 0;
    // Without this the first check would compare against 0 and take the boot itself for a
    // reaction. Errors already received are kept and fail the first check.
    lastState_ = signature(engine, objects);
    reacted_ = false;
    inputSeconds_ = 0;
  }

 private:
  // Which objects are active, what they show, and where the touchable ones are: any change
  // here, or any trace line, counts as the game reacting.
  static uint64_t signature(Engine& engine, int& objects) {
    // The starting value of 64-bit FNV-1a, the hash that mix() continues.
    uint64_t h = 0xcbf29ce484222325ULL;
    engine.forEachObject([&](GameObject& o) {
      ++objects;
      h = mix(h, o.name());
      h = mix(h, static_cast<long long>(o.activeInHierarchy()));
      // An inactive object adds its name and its inactive state, nothing more; changes to its
      // picture or text are not visible to a player.
      if (!o.activeInHierarchy()) return true;
      if (const auto* s = o.getComponent<SpriteRenderer>()) h = mix(h, s->sprite);
      if (const auto* t = o.getComponent<TextMesh>()) h = mix(h, t->text);
      if (liveCollider(o)) {
        // Positions are rounded to thousandths of a unit, so smaller jitter is no reaction: 1.2341
        // and 1.2344 both hash as 1234. An object without a live collider can move without
        // counting.
        const Vec3 p = o.position();
        h = mix(h, std::llround(p.x * 1000.0));
        h = mix(h, std::llround(p.y * 1000.0));
      }
      return true;
    });
    return h;
  }

  void take(const std::string& line) {
    // Lines start {"t":..,"frame":..,"kind":"...": only errors, writes and scenes are read in full.
    const auto k = line.find("\"kind\":\"");
    if (k == std::string::npos) return;
    // Skips the 8 characters of the marker just found. Trace::emit writes the kind ahead of the
    // event's own fields, so the first match is the real one.
    const auto start = k + 8;
    const std::string kind = line.substr(start, line.find('"', start) - start);
    if (kind == "error") {
      // Parsing with exceptions off gives a discarded value for bad JSON, and then the raw line is
      // kept as the error text.
      const auto j = nlohmann::json::parse(line, nullptr, false);
      errors_.push_back(j.is_object() && j.contains("text") ? j["text"].get<std::string>() : line);
      return;
    }
    // Errors returned above, so they do not count as a reaction; every other kind does, plain log
    // lines included.
    reacted_ = true;
    // Every write is checked as it happens, so a value that is wrong only for a moment counts.
    if (kind == "pref" && !options_.stored.empty() && written_.invariant.empty()) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_object() || !j.contains("key") || !j["key"].is_string()) return;
      for (const StoredRule& rule : options_.stored) {
        if (rule.key != j["key"].get<std::string>()) continue;
        // Stays empty for a value that is not a whole number, which breaks() then reports as a
        // text.
        std::optional<int> v;
        if (j.contains("value") && j["value"].is_number_integer()) v = j["value"].get<int>();
        written_ = breaks(rule, v ? &*v : nullptr);
      }
      return;
    }
    if (kind == "scene" && scenes_) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.contains("name")) {
        const std::string name = j["name"].get<std::string>();
        // Keeps each scene once, in the order of first visit. The list belongs to the caller, so
        // it goes on growing over several starts of the game.
        if (std::find(scenes_->begin(), scenes_->end(), name) == scenes_->end()) scenes_->push_back(name);
      }
    }
  }

  // Why `value` (nullptr: a text) breaks `rule`; no invariant when it does not.
  static MonkeyFailure breaks(const StoredRule& rule, const int* value) {
    // An empty failure means the rule holds. A text never passes, whatever the rule allows.
    if (value && rule.allowed(*value)) return {};
    const std::string what = value ? std::to_string(*value) : std::string("a text");
    return {"stored", "stored \"" + rule.key + "\" is " + what + ", not " + rule.expected, "stored:" + rule.key};
  }

  const MonkeyOptions& options_;
  std::vector<std::string>* scenes_;
  std::function<size_t()> ownBytes_;
  // Never emptied: a Watch serves one start of the game, and the first error ends it.
  std::vector<std::string> errors_;
  MonkeyFailure written_;  // the first stored value that broke a rule as it was written
  bool reacted_ = false;
  uint64_t lastState_ = 0;
  // Game seconds of input since the last reaction, counted in engine steps rather than real time.
  double inputSeconds_ = 0;
};

// Makes the next event from what is on screen now.
class Chooser {
 public:
  // Shares the caller's generator, so the number sequence runs on when the game is started again.
  explicit Chooser(Rng& rng) : rng_(rng) {}

  // One roll from 0 to 99 picks the event: 0-34 tap, 35-54 drag, 55-64 rub, 65-72 press at a
  // random point, 73-79 back, 80-86 a closing button, 87-99 wait. The order of the draws is part
  // of what a seed means: adding, removing or moving one changes the events that follow.
  MonkeyEvent next(Engine& engine) {
    Camera* cam = Camera::main(engine);
    std::vector<GameObject*> touchable;
    if (cam) {
      const Services& sv = engine.services();
      engine.forEachObject([&](GameObject& o) {
        const BoxCollider* box = liveCollider(o);
        if (!box) return true;
        // The centre of the box has to be on screen, edges included. Whether something else covers
        // it is not tested, so a tap may land on another object.
        const Vec3 s = cam->worldToScreen(box->worldBounds().center);
        if (s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(sv.screenWidth) && s.y <= static_cast<float>(sv.screenHeight))
          touchable.push_back(&o);
        return true;
      });
    }
    const int roll = rng_.between(0, 99);
    // Without a main camera no point can be mapped to the screen, so waiting is the only choice.
    // The length is 0.1 to 3 seconds: a draw of 17 gives "wait 1.7".
    if (!cam || roll >= 87) return {{"wait " + number(static_cast<float>(rng_.between(1, 30)) / 10.0f)}};
    if (roll >= 80) {
      std::vector<GameObject*> closers;
      for (GameObject* o : touchable)
        if (looksLikeClose(o->name())) closers.push_back(o);
      // With no closing button in sight, back is the other way out of a pop-up.
      if (closers.empty()) return {{"back"}};
      return tap(engine, *pick(closers));
    }
    if (roll >= 73) return {{"back"}};
    if (roll >= 65 || touchable.empty()) {
      // With nothing touchable, every roll below 73 ends up here, so the picks further down never
      // see an empty list.
      const Vec3 w = randomPoint(engine, *cam);
      return {{"down " + number(w.x) + " " + number(w.y), "up"}};
    }
    GameObject& a = *pick(touchable);
    if (roll < 35) return tap(engine, a);
    // A drag or rub ends on another object: onto itself it would test nothing.
    std::vector<GameObject*> others;
    for (GameObject* o : touchable)
      if (o != &a) others.push_back(o);
    if (roll < 55) {
      const int frames = rng_.between(5, 40);
      // Seven drags in ten end on another object, the rest at a random point of the screen.
      if (!others.empty() && rng_.between(0, 9) < 7) return drag(engine, a, *pick(others), frames);
      return dragTo(a, randomPoint(engine, *cam));
    }
    if (others.empty()) return tap(engine, a);
    GameObject& b = *pick(others);
    const std::string ta = word(engine, a), tb = word(engine, b);
    const int frames = rng_.between(20, 120);
    if (!ta.empty() && !tb.empty()) return {{"rub " + ta + " over " + tb + " frames " + std::to_string(frames)}};
    return drag(engine, a, b, frames);
  }

 private:
  // The list must not be empty: the range would be [0, -1] and between() would divide by zero.
  GameObject* pick(const std::vector<GameObject*>& from) {
    return from[static_cast<size_t>(rng_.between(0, static_cast<int>(from.size()) - 1))];
  }

  Vec3 randomPoint(Engine& engine, const Camera& cam) {
    const Services& sv = engine.services();
    // The braces fix the order of evaluation, x before y, so a seed gives the same point with
    // every compiler.
    return cam.screenToWorld({rng_.unit() * static_cast<float>(sv.screenWidth),
                              rng_.unit() * static_cast<float>(sv.screenHeight), 0});
  }

  // Only for objects found touchable in this same call, as the collider is used without a null
  // test.
  static Vec3 centre(const GameObject& o) { return liveCollider(o)->worldBounds().center; }

  static std::string point(Vec3 w) { return number(w.x) + " " + number(w.y); }

  // A target word is preferred to coordinates: it still finds the object when a shortened replay
  // has it somewhere else.
  MonkeyEvent tap(Engine& engine, GameObject& o) {
    const std::string w = word(engine, o);
    if (!w.empty()) return {{"tap " + w}};
    return {{"down " + point(centre(o)), "up"}};
  }

  MonkeyEvent drag(Engine& engine, GameObject& a, GameObject& b, int frames) {
    const std::string ta = word(engine, a), tb = word(engine, b);
    if (!ta.empty() && !tb.empty()) return {{"drag " + ta + " to " + tb + " frames " + std::to_string(frames)}};
    return dragTo(a, centre(b));
  }

  // A drag by coordinates, for an end that no target word names: four moves on the way.
  static MonkeyEvent dragTo(GameObject& a, Vec3 to) {
    // From (0, 0) to (4, 8) the moves go to (1, 2), (2, 4), (3, 6) and (4, 8), so the pointer is
    // already at the end when it is released.
    const Vec3 from = centre(a);
    MonkeyEvent e{{"down " + point(from)}};
    for (int i = 1; i <= 4; ++i) {
      const float f = static_cast<float>(i) / 4.0f;
      e.lines.push_back("move " + point(from + (to - from) * f));
    }
    e.lines.push_back("up");
    return e;
  }

  // A target word that finds exactly `o` now: its name when that is the first of the name,
  // else a path of child indices from its root; empty when neither does.
  static std::string word(Engine& engine, GameObject& o) {
    const std::string& name = o.name();
    const bool plain = !name.empty() && name.find('/') == std::string::npos && name[0] != '@';
    // Of several objects with one name, find() answers just one; the others need a path.
    if (plain && engine.find(name) == &o) return Monkey::quote(name);
    // Collected from the object up to its root, hence read backwards when the path is built. The
    // third child of the first child of "Menu" becomes "Menu/0/2".
    std::vector<int> indices;
    const GameObject* at = &o;
    while (at->parent()) {
      const GameObject& parent = *at->parent();
      const auto& ids = parent.childIds();
      const auto it = std::find(ids.begin(), ids.end(), at->id());
      if (it == ids.end()) return {};
      indices.push_back(static_cast<int>(it - ids.begin()));
      at = &parent;
    }
    if (indices.empty() || at->name().empty() || at->name().find('/') != std::string::npos) return {};
    std::string path = at->name();
    for (auto i = indices.rbegin(); i != indices.rend(); ++i) path += "/" + std::to_string(*i);
    // Looked up again because two roots may share a name, and the path would then lead into the
    // wrong one.
    if (engine.findByPath(path) != &o) return {};
    return Monkey::quote(path);
  }

  Rng& rng_;
};

}  // namespace

// --- the events as played -----------------------------------------------------------------------

// Lines end in '\n', an event in '\x1e' (no line of a script holds either).
struct EventLog::Stream {
  z_stream z{};
  std::string out;  // deflated so far
  bool ready = false;
  // The fastest level, since this runs after every choice of an event while the game is being
  // played.
  Stream() { ready = deflateInit(&z, Z_BEST_SPEED) == Z_OK; }
  ~Stream() {
    if (ready) deflateEnd(&z);
  }
  // zlib's internal state points back at its z_stream, so the stream must stay at the address
  // where it was set up. EventLog holds it by pointer and can therefore be moved.
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Feeds `in` through `zs` into `to`, with `flush`.
  static void pump(z_stream& zs, std::string_view in, int flush, std::string& to) {
    // zlib's input pointer is not const by default, but deflate only reads through it.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    unsigned char buf[16384];
    int rc = Z_OK;
    do {
      zs.next_out = buf;
      zs.avail_out = sizeof buf;
      rc = deflate(&zs, flush);
      // Appends just the part of the buffer that was filled. A full buffer may mean more output is
      // waiting, so the loop goes round again; when finishing it goes on until zlib reports the
      // end of the stream.
      to.append(reinterpret_cast<const char*>(buf), sizeof buf - zs.avail_out);
    } while (zs.avail_out == 0 || (flush == Z_FINISH && rc == Z_OK));
  }
};

EventLog::EventLog() : stream_(std::make_unique<Stream>()) {}
// Defined here, where Stream is a complete type, because the unique_ptr needs that to delete it.
EventLog::~EventLog() = default;
// The log moved from has no stream left, which is why the methods below test for null.
EventLog::EventLog(EventLog&&) noexcept = default;
EventLog& EventLog::operator=(EventLog&&) noexcept = default;

void EventLog::add(const MonkeyEvent& event) {
  std::string text;
  for (const std::string& l : event.lines) text += l + "\n";
  text += '\x1e';
  if (!stream_ || !stream_->ready) throw std::runtime_error("monkey: cannot keep the events played (zlib)");
  // Without a flush zlib may hold back part of the text, so `out` alone is not a readable stream
  // until events() finishes a copy.
  Stream::pump(stream_->z, text, Z_NO_FLUSH, stream_->out);
  ++count_;
}

void EventLog::clear() {
  // A new stream rather than an emptied string: later output may refer back to text that was
  // deflated earlier.
  stream_ = std::make_unique<Stream>();
  count_ = 0;
}

// Capacity, not size, because the answer is subtracted from the resident memory and the string
// occupies its whole allocation.
size_t EventLog::bytes() const {
  // The deflater's window and tables at the default memory level: about 256 KB.
  return (stream_ ? stream_->out.capacity() : 0) + (size_t(1) << 18);
}

std::vector<MonkeyEvent> EventLog::events() const {
  std::vector<MonkeyEvent> out;
  if (count_ == 0 || !stream_ || !stream_->ready) return out;
  // Finishes a copy of the stream, so that events can still be added afterwards.
  z_stream copy{};
  if (deflateCopy(&copy, &stream_->z) != Z_OK) throw std::runtime_error("monkey: cannot read the events played (zlib)");
  std::string deflated = stream_->out;
  // Writes what zlib still holds, plus the end mark, after a copy of the output so far; the log's
  // own stream and string stay as they were.
  Stream::pump(copy, {}, Z_FINISH, deflated);
  deflateEnd(&copy);

  z_stream in{};
  if (inflateInit(&in) != Z_OK) throw std::runtime_error("monkey: cannot read the events played (zlib)");
  in.next_in = reinterpret_cast<Bytef*>(deflated.data());
  in.avail_in = static_cast<uInt>(deflated.size());
  out.reserve(count_);
  MonkeyEvent current;
  std::string line;
  unsigned char buf[16384];
  int rc = Z_OK;
  // `line` and `current` live outside the loop, so an event cut in two by the end of the buffer is
  // put together again on the next round.
  while (rc == Z_OK) {
    in.next_out = buf;
    in.avail_out = sizeof buf;
    rc = inflate(&in, Z_NO_FLUSH);
    for (const unsigned char* p = buf; p < buf + (sizeof buf - in.avail_out); ++p) {
      if (*p == '\n') {
        current.lines.push_back(std::move(line));
        line.clear();
      } else if (*p == '\x1e') {
        out.push_back(std::move(current));
        current = {};
      } else {
        line += static_cast<char>(*p);
      }
    }
  }
  inflateEnd(&in);
  // Data that stops early ends the loop with another code than Z_STREAM_END, and the count catches
  // an event lost in the splitting.
  if (rc != Z_STREAM_END || out.size() != count_) throw std::runtime_error("monkey: the events played do not read back");
  return out;
}

ScratchFolder::ScratchFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "sunnyward-monkey-XXXXXX").string();
  // mkdtemp replaces the X's in place and creates the folder. If it fails, path_ stays empty and
  // the destructor removes nothing.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// Takes the setting lines at the head of a walkthrough and stops at the first other command. From
// online, pref, tap, offline it keeps the first two, since what follows the tap belongs to play.
std::vector<std::string> setupLines(std::string_view walkthrough) {
  static const std::vector<std::string> kSetters{"session", "pref", "remote", "online", "offline"};
  std::vector<std::string> out;
  std::istringstream in{std::string(walkthrough)};
  for (std::string line; std::getline(in, line);) {
    std::vector<Token> words;
    std::string error;
    if (!tokenizeLine(line, words, error)) break;
    if (words.empty()) continue;  // blank or comment
    if (words[0].quoted || std::find(kSetters.begin(), kSetters.end(), words[0].text) == kSetters.end()) break;
    const auto first = line.find_first_not_of(" \t");
    // The carriage return of a file with Windows line ends is trimmed as well.
    const auto last = line.find_last_not_of(" \t\r");
    out.push_back(line.substr(first, last - first + 1));
  }
  return out;
}

Monkey::Monkey(MonkeyOptions options, Launcher launch) : options_(std::move(options)), launch_(std::move(launch)) {}

// Escapes the text so that the script reads it back as one word on one line: a"b becomes "a\"b".
std::string Monkey::quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

MonkeyResult Monkey::run() {
  MonkeyResult result;
  Rng rng(options_.seed);
  Chooser chooser(rng);
  // The events since the game last started: a quit ends that game and the monkey starts a
  // fresh one, as a player would, so only these can matter to a failure.
  EventLog session;
  const auto started = std::chrono::steady_clock::now();
  // Each round is one start of the game, and the event budget covers all of them together. A round
  // that leads to another has played at least one event, so the loop ends.
  while (!result.failed && result.eventsRun < options_.events) {
    Watch watch(options_, &result.scenes, [&] { return session.bytes() + result.played.bytes(); });
    session.clear();
    bool quit = false;
    std::string error;
    const bool booted = launch_(watch.sink(), [&](Engine& engine) {
      ScriptRunner runner(engine);
      watch.begin(engine);
      quit = engine.services().quitRequested;
      if (quit) return;
      // The setup lines run as one event that is neither logged nor counted; replay() and script()
      // put them in front again.
      MonkeyFailure f = options_.setup.empty() ? watch.check(engine) : watch.play(engine, runner, {options_.setup}, quit);
      uint64_t frame = engine.frame();
      while (!quit && f.invariant.empty() && result.eventsRun < options_.events) {
        const MonkeyEvent event = chooser.next(engine);
        // Logged before it is played, so the event that breaks something is in the log too.
        session.add(event);
        result.played.add(event);
        f = watch.play(engine, runner, event, quit);
        ++result.eventsRun;
        result.steps += static_cast<long long>(engine.frame() - frame);
        frame = engine.frame();
      }
      if (!f.invariant.empty()) {
        result.failed = true;
        result.failure = f;
        // Counted from 1 over all starts of the game; 0 means that the boot or the setup already
        // broke an invariant.
        result.failedAt = result.eventsRun;
      }
    }, error);
    result.peakObjects = std::max(result.peakObjects, watch.peakObjects);
    result.peakResidentMb = std::max(result.peakResidentMb, watch.peakResidentMb);
    if (!booted) {
      result.error = error;
      break;
    }
    if (quit) {
      ++result.quits;
      if (session.empty()) break;  // it quits by itself: starting again would do the same
    }
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  result.sessionEvents = static_cast<int>(session.size());
  if (!result.failed || !result.error.empty()) return result;

  // Shrinking: drop ever smaller chunks of events while the same failure still comes; a
  // replay that fails earlier is cut at its failure.
  std::vector<MonkeyEvent> best = session.events();
  const std::string want = result.failure.signature;
  // Each call costs one replay from the budget and answers false once that is used up. On a match
  // the candidate is cut after the event that failed, so even the first full replay can shorten
  // the list.
  auto reproduces = [&](std::vector<MonkeyEvent>& candidate) {
    if (result.shrinkRunsUsed >= options_.shrinkRuns) return false;
    ++result.shrinkRunsUsed;
    int at = 0;
    std::string err;
    const MonkeyFailure f = replay(candidate, at, err);
    if (f.signature != want) return false;
    candidate.resize(static_cast<size_t>(at));
    return true;
  };
  // First the events as played: a failure that does not come again (resident memory that
  // depends on the machine) is printed as it is, and its script says so.
  std::vector<MonkeyEvent> played = best;
  result.reproduced = reproduces(played);
  if (result.reproduced) best = std::move(played);
  // Ten events in 2 chunks: drop 0-4, then 5-9. If neither still fails, 4 chunks of up to 3 are
  // tried: 0-2, 3-5, 6-8 and 9.
  size_t chunks = 2;
  while (result.reproduced && best.size() >= 2 && result.shrinkRunsUsed < options_.shrinkRuns) {
    const size_t size = (best.size() + chunks - 1) / chunks;
    bool reduced = false;
    for (size_t start = 0; start < best.size(); start += size) {
      std::vector<MonkeyEvent> candidate(best.begin(), best.begin() + static_cast<long>(start));
      // The last chunk can be short: with start 9, size 3 and ten events the end is held at 10.
      candidate.insert(candidate.end(), best.begin() + static_cast<long>(std::min(best.size(), start + size)), best.end());
      if (reproduces(candidate)) {
        best = std::move(candidate);
        // After a success the search starts over on the shorter list with one chunk fewer, which
        // keeps the chunk size about the same.
        chunks = std::max<size_t>(chunks - 1, 2);
        reduced = true;
        break;
      }
    }
    if (!reduced) {
      // Here the chunks were single events and none could be dropped, so finer cuts do not exist.
      if (chunks >= best.size()) break;
      chunks = std::min(best.size(), chunks * 2);
    }
  }
  if (result.reproduced && best.size() == 1 && result.shrinkRunsUsed < options_.shrinkRuns) {
    std::vector<MonkeyEvent> none;  // a failure that needs no event at all
    if (reproduces(none)) best = none;
  }
  result.reproduction = std::move(best);
  return result;
}

// Starts the game afresh and plays `events` until something breaks or the game quits. failedAt is
// the number of the last event played, counted from 1, and 0 when it ended at the boot or in the
// setup.
MonkeyFailure Monkey::replay(const std::vector<MonkeyEvent>& events, int& failedAt, std::string& error) const {
  MonkeyFailure failure;
  failedAt = 0;
  Watch watch(options_, nullptr);
  const bool booted = launch_(watch.sink(), [&](Engine& engine) {
    ScriptRunner runner(engine);
    watch.begin(engine);
    if (engine.services().quitRequested) return;
    bool quit = false;
    failure = options_.setup.empty() ? watch.check(engine) : watch.play(engine, runner, {options_.setup}, quit);
    if (quit || !failure.invariant.empty()) return;
    for (size_t i = 0; i < events.size(); ++i) {
      failure = watch.play(engine, runner, events[i], quit);
      failedAt = static_cast<int>(i) + 1;
      if (quit || !failure.invariant.empty()) return;
    }
  }, error);
  // No check gives the signature "boot", so a failed start never passes for the failure being
  // shrunk.
  if (!booted) return {"command", "the game could not start: " + error, "boot"};
  return failure;
}

std::string Monkey::script(const MonkeyResult& r) const {
  std::ostringstream s;
  s << "# monkey seed " << options_.seed << ": event " << r.failedAt << " of " << options_.events << " broke \""
    << r.failure.invariant << "\": " << r.failure.detail << "\n";
  // The two counts differ when the game quit and was started again before the failure; the events
  // of earlier starts are then not in the script.
  const char* since = r.sessionEvents == r.failedAt ? "" : " (since the game last started)";
  if (r.reproduced)
    s << "# shrunk from " << r.sessionEvents << since << " events to " << r.reproduction.size() << " in "
      << r.shrinkRunsUsed << " replays\n";
  else
    s << "# NOT shrunk: a replay of the " << r.sessionEvents << since << " events did not break it again\n";
  s << "# replay: sunnyward --headless --script FILE";
  if (!options_.firstScene.empty()) s << " --scene " << quote(options_.firstScene);
  // Options that begin with "--" stay bare and their values are quoted, so a value with spaces
  // remains one argument.
  for (const std::string& w : options_.replayOptions) s << " " << (w.rfind("--", 0) == 0 ? w : quote(w));
  // Each replay gets an empty data folder, so nothing stored by an earlier run can change the
  // outcome.
  s << " --data-dir \"$(mktemp -d)\"\n";
  for (const std::string& l : options_.setup) s << l << "\n";
  for (const MonkeyEvent& e : r.reproduction)
    for (const std::string& l : e.lines) s << l << "\n";
  return s.str();
}

}  // namespace sw::headless
