#pragma once
// The world of the drag-tool tests: a camera over 16 x 8 world units on a 2048 x 1024 screen
// (128 pixels a unit, the screen's centre on the world's origin, so points convert exactly
// and touching boxes really touch), recorded sounds, objects made in code, and a finger that
// goes down, moves and lifts through the engine's pointer input, one step per event.
#include <algorithm>
#include <string>

#include "EngineWorld.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/components/AudioSource.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/tween/TweenManager.h"

namespace sw::testing {

class ToolWorld : public EngineWorld {
 protected:
  void SetUp() override {
    engine.services().screenWidth = 2048;
    engine.services().screenHeight = 1024;
    engine.services().audio = &audio;
    camera = &object("Main Camera", {0, 0, -10});
    add<Camera>(*camera, [](Camera& c) { c.orthographicSize = 4; });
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

  // Worked out by hand rather than through the camera, so that a camera fault cannot hide
  // behind a matching fault in the test.
  static Vec2 screenOf(Vec3 w) { return {1024 + 128 * w.x, 512 + 128 * w.y}; }
  void press(Vec3 w) { finger.down(w); }
  void dragTo(Vec3 w) { finger.moveTo(w); }
  /// Drag events with the finger held still.
  void hold(int events) { finger.hold(events); }
  void release() { finger.up(); }

  size_t logCount(const std::string& text) const { return trace.count("log", text); }
  int tweensOn(const GameObject& o, TweenKind kind) { return engine.tweens().count(o, kind); }

  HeadlessAudio audio;
  GameObject* camera = nullptr;
  Finger finger{engine, &ToolWorld::screenOf};
};

}  // namespace sw::testing
