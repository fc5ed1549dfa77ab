#pragma once
// A small world for the syringe, picker and bottle tool tests: a camera over 16 x 8 world
// units on a 2048 x 1024 screen (128 pixels a unit, so points convert exactly), objects made
// in code, and a finger that goes down, moves and lifts through the engine's pointer input,
// one step per event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/HeadlessAudio.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/tween/TweenManager.h"

namespace sw::testing {

class InjectionToolWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.services().screenWidth = 2048;
    engine.services().screenHeight = 1024;
    engine.services().audio = &audio;
    engine.trace().setSink([this](const std::string& line) { trace.push_back(nlohmann::json::parse(line)); });
    GameObject& cam = engine.createObject("Main Camera");
    cam.setLocalPosition({0, 0, -10});
    add<Camera>(cam, [](Camera& c) { c.orthographicSize = 4; });
  }

  template <class T>
  T& add(GameObject& o, const std::function<void(T&)>& setup = {}) {
    auto& c = static_cast<T&>(engine.addComponent(o, *Registry::instance().find(typeid(T)), false));
    if (setup) setup(c);
    engine.awakenComponent(c);
    return c;
  }
  GameObject& object(const char* name, Vec3 at = {}, GameObject* parent = nullptr, bool active = true) {
    GameObject& o = engine.createObject(name, parent, active);
    o.setLocalPosition(at);
    return o;
  }
  /// An object with a unit box collider (or the given size), optionally disabled.
  GameObject& boxed(const char* name, Vec3 at, GameObject* parent = nullptr, Vec3 size = {1, 1, 1},
                    bool colliderOn = true, bool active = true) {
    GameObject& o = object(name, at, parent, active);
    add<BoxCollider>(o, [&](BoxCollider& b) {
      b.size = size;
      b.setEnabledSilently(colliderOn);
    });
    return o;
  }
  SpriteRenderer& sprite(GameObject& o, float alpha = 1) {
    return add<SpriteRenderer>(o, [alpha](SpriteRenderer& s) { s.color.a = alpha; });
  }
  /// The tool's sound, set to start when enabled and off until then (the scenes' set-up).
  AudioSource& sound(GameObject& o, const char* clip) {
    return add<AudioSource>(o, [clip](AudioSource& a) {
      a.clip.name = clip;
      a.playOnAwake = true;
      a.setEnabledSilently(false);
    });
  }

  static Vec2 screenOf(Vec3 w) { return {1024 + 128 * w.x, 512 + 128 * w.y}; }
  void press(Vec3 w) {
    engine.input().pointerDown(screenOf(w));
    engine.step();
  }
  void dragTo(Vec3 w) {
    engine.input().pointerMove(screenOf(w));
    engine.step();
  }
  /// Drag events with the finger held still.
  void hold(int events) {
    for (int i = 0; i < events; ++i) engine.step();
  }
  void release() {
    engine.input().pointerUp();
    engine.step();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.step();
  }
  void seconds(double s) { steps(static_cast<int>(std::lround(s * 60))); }

  std::vector<std::string> logs() const {
    std::vector<std::string> out;
    for (const auto& l : trace)
      if (l["kind"] == "log") out.push_back(l["text"]);
    return out;
  }
  size_t logCount(const std::string& text) const {
    const auto all = logs();
    return static_cast<size_t>(std::count(all.begin(), all.end(), text));
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& l : trace)
      if (l["kind"] == "error") out.push_back(l["text"]);
    return out;
  }
  int tweensOn(const GameObject& o, TweenKind kind) { return engine.tweens().count(o, kind); }

  Engine engine;
  HeadlessAudio audio;
  std::vector<nlohmann::json> trace;
};

inline void expectNear(Vec3 got, Vec3 want, const char* what, float eps = 1e-4f) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

}  // namespace sw::testing
