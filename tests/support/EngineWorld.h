#pragma once
// What the engine-level tests build their small worlds from: components added as a scene
// adds them, objects placed in code, the clock run in steps, seconds or until something
// holds, the trace collected line by line, and a finger on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Registry.h"
#include "platform/input/PointerInput.h"

namespace sw::testing {

/// Adds a component as the scene loader does: its fields first (`setup`), then awake and
/// enable.
template <class T>
T& add(Engine& engine, GameObject& o, const std::function<void(T&)>& setup = {}) {
  const ClassInfo* info = Registry::instance().find(typeid(T));
  if (!info) throw std::logic_error(std::string("component class not registered: ") + typeid(T).name());
  auto& c = static_cast<T&>(engine.addComponent(o, *info, false));
  if (setup) setup(c);
  engine.awakenComponent(c);
  return c;
}

/// A new object at a local position.
inline GameObject& object(Engine& engine, std::string name, Vec3 at = {}, GameObject* parent = nullptr,
                          bool active = true) {
  GameObject& o = engine.createObject(std::move(name), parent, active);
  o.setLocalPosition(at);
  return o;
}

inline void steps(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.step();
}

/// The whole steps nearest to `s` seconds of game time.
inline void seconds(Engine& engine, double s) { steps(engine, static_cast<int>(std::lround(s * 60))); }

/// Steps until `done` holds, for at most `wallSeconds` of real time, pausing a little between
/// steps (for work on other threads: downloads). False when time ran out.
template <class Done>
bool stepUntil(Engine& engine, Done done, double wallSeconds = 10,
               std::chrono::microseconds pause = std::chrono::microseconds(200)) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine.step();
    std::this_thread::sleep_for(pause);
  }
  return true;
}

inline void expectNear(Vec3 got, Vec3 want, const char* what, float eps = 1e-4f) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

/// The object's world angle about z in degrees, from -180 to 180 (turns either way read as
/// their sign).
inline float signedZDeg(const GameObject& o) {
  const float z = o.rotation().zDeg();
  return z > 180 ? z - 360 : z;
}

/// The indices of the object's active children (their own flags), in order.
inline std::vector<int> activeChildIndices(const GameObject& o) {
  std::vector<int> out;
  for (int i = 0; i < o.childCount(); ++i)
    if (o.child(i).activeSelf()) out.push_back(i);
  return out;
}

/// Scene ids for reading field data outside a scene file: the ids a test names, nothing else.
class SceneIds : public LoadContext {
 public:
  explicit SceneIds(Engine& e) : engine_(e) {}
  ObjectRef resolve(const std::string& id) override {
    const auto it = ids.find(id);
    if (it == ids.end()) throw DataError("unknown object id \"" + id + "\"");
    return it->second;
  }
  Engine& engine() override { return engine_; }

  std::map<std::string, ObjectRef> ids;

 private:
  Engine& engine_;
};

/// The engine's trace lines, parsed, from its construction on (it takes the trace's sink).
class TraceLog {
 public:
  explicit TraceLog(Engine& engine) {
    engine.trace().setSink([this](const std::string& line) {
      raw_.push_back(line);
      lines_.push_back(nlohmann::json::parse(line));
    });
  }
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  const std::vector<nlohmann::json>& all() const { return lines_; }
  /// The lines as written (field order kept).
  const std::vector<std::string>& raw() const { return raw_; }
  void clear() {
    lines_.clear();
    raw_.clear();
  }

  std::vector<nlohmann::json> lines(std::string_view kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines_)
      if (l["kind"] == kind) out.push_back(l);
    return out;
  }
  /// The texts of the lines of one kind ("log", "error").
  std::vector<std::string> texts(std::string_view kind) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
      if (l["kind"] == kind) out.push_back(l.value("text", ""));
    return out;
  }
  std::vector<std::string> logs() const { return texts("log"); }
  std::vector<std::string> errors() const { return texts("error"); }
  /// Lines of one kind; with `text`, only those whose text is exactly that.
  size_t count(std::string_view kind, std::string_view text = {}) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const nlohmann::json& l) {
      return l["kind"] == kind && (text.empty() || l.value("text", "") == text);
    }));
  }
  /// Lines of one kind whose text contains `part`.
  size_t containing(std::string_view kind, std::string_view part) const {
    size_t n = 0;
    for (const auto& t : texts(kind)) n += t.find(part) != std::string::npos;
    return n;
  }

 private:
  std::vector<nlohmann::json> lines_;
  std::vector<std::string> raw_;
};

/// One finger on the screen through the engine's pointer input, one step per event. By
/// default world points reach the screen through the main camera, as a player sees them.
class Finger {
 public:
  using ToScreen = std::function<Vec2(Vec3 world)>;

  explicit Finger(Engine& engine, ToScreen toScreen = {}) : engine_(engine), toScreen_(std::move(toScreen)) {}

  Vec2 screenOf(Vec3 world) const {
    if (toScreen_) return toScreen_(world);
    Camera* cam = Camera::main(engine_);
    if (!cam) throw std::runtime_error("test: no main camera for the finger");
    const Vec3 s = cam->worldToScreen(world);
    return {s.x, s.y};
  }
  void down(Vec3 world) {
    engine_.input().pointerDown(screenOf(world));
    engine_.step();
  }
  void moveTo(Vec3 world) {
    engine_.input().pointerMove(screenOf(world));
    engine_.step();
  }
  void up() {
    engine_.input().pointerUp();
    engine_.step();
  }
  /// Drag events with the finger held still.
  void hold(int events) { steps(engine_, events); }
  void tap(Vec3 world) {
    down(world);
    up();
  }
  /// A tap on the centre of the object's box collider.
  void tap(const GameObject& o) {
    const auto* box = o.getComponent<BoxCollider>();
    if (!box) throw std::runtime_error("test: \"" + o.name() + "\" has no box collider to tap");
    tap(box->worldBounds().center);
  }

 private:
  Engine& engine_;
  ToScreen toScreen_;
};

/// A fixture with one engine and its trace, and the helpers above bound to it.
class EngineWorld : public ::testing::Test {
 public:  // case tables may act on the fixture
  template <class T>
  T& add(GameObject& o, const std::function<void(T&)>& setup = {}) {
    return sw::testing::add<T>(engine, o, setup);
  }
  GameObject& object(std::string name, Vec3 at = {}, GameObject* parent = nullptr, bool active = true) {
    return sw::testing::object(engine, std::move(name), at, parent, active);
  }
  /// An object with a box collider of the given size (a unit cube by default).
  GameObject& boxed(std::string name, Vec3 at, GameObject* parent = nullptr, Vec3 size = {1, 1, 1},
                    bool colliderOn = true, bool active = true) {
    GameObject& o = object(std::move(name), at, parent, active);
    add<BoxCollider>(o, [&](BoxCollider& b) {
      b.size = size;
      b.setEnabledSilently(colliderOn);
    });
    return o;
  }
  void steps(int n = 1) { sw::testing::steps(engine, n); }
  void seconds(double s) { sw::testing::seconds(engine, s); }

  std::vector<std::string> logs() const { return trace.logs(); }
  std::vector<std::string> errors() const { return trace.errors(); }

  Engine engine;
  TraceLog trace{engine};
};

}  // namespace sw::testing
