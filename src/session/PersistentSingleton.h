#pragma once
// The "keep one alive" rule shared by the persistent objects (music, pop-ups, wall): the
// first component of class T created in the run keeps its object across every scene load;
// a copy that a scene brings along later destroys its own object as it is created, before
// any start step of that scene.
//
// Put the component first on its object, so that the copy goes before its neighbours wake.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class PersistentSingleton : public Component {
 public:
  /// The surviving component of class T; unset before the first one and after it is gone.
  static inline Ref<T> _instance;

  ~PersistentSingleton() override {
    // Never leave the class-wide handle naming a component (or an engine) that is gone.
    const ComponentRef self = ref();
    if (_instance.raw().engine() == self.engine() && _instance.raw().id() == self.id()) _instance = Ref<T>();
  }

  void awake() override {
    T* current = _instance.get();
    if (!current) {
      _instance = Ref<T>(static_cast<T*>(this));
      gameObject().markSurvivesSceneLoad();
    } else if (current != this) {
      engine().destroy(gameObject());
    }
  }
};

}  // namespace sw
