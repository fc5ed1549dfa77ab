#pragma once
// The "keep one alive" rule shared by the persistent objects (music, pop-ups, wall): the
// first component of class T woken in an engine keeps its object across every scene load;
// a copy that a scene brings along later destroys its own object as it wakes, before any
// start step of that scene. The engine holds the survivor (Singletons.h) and lets it go when
// it is destroyed.
//
// Put the component first on its object, so that the copy goes before its neighbours wake.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace sw {

template <class T>
class PersistentSingleton : public Component {
 public:
  /// The surviving component of class T in `engine`; nullptr before the first one wakes and
  /// after it is gone.
  static T* Instance(Engine& engine) { return engine.singletons().get<T>(); }

  void awake() override {
    if (engine().singletons().template claim<T>(static_cast<T&>(*this))) gameObject().markSurvivesSceneLoad();
    else engine().destroy(gameObject());
  }
};

}  // namespace sw
