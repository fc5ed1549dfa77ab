/*
 * Compares the watched object's shown state with that of the previous update and plays the clip
 * when it flips in the direction whenShown asks for.
 */
#include "scenes/StepSound.h"

#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "tools/ToolModel.h"

namespace sw {

bool StepSound::shown(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  const auto* sr = object.getComponent<SpriteRenderer>();
  return !sr || sr->visible();
}

void StepSound::update() {
  if (Watch.id().isNull() || clip.empty()) {
    log(std::string("StepSound on \"") + gameObject().name() + "\": " + (clip.empty() ? "clip" : "Watch") +
        " is not set");
    setEnabled(false);
    return;
  }
  const GameObject* watched = Watch.get();
  const bool now = watched && shown(*watched);
  // With whenShown false, a change from shown to hidden plays and the reverse stays silent. A
  // destroyed object reads as hidden, so its end still sounds here before the component switches
  // off below.
  if (started_ && now != wasShown_ && now == whenShown) ToolModel::playSound(gameObject(), AudioClip{clip});
  started_ = true;
  wasShown_ = now;
  // Gone for good: nothing more can change.
  if (!watched) setEnabled(false);
}

void StepSound::bind(Binder<StepSound>& b) {
  b.field("Watch", &StepSound::Watch);
  b.field("clip", &StepSound::clip);
  b.field("whenShown", &StepSound::whenShown);
}

SW_REGISTER_COMPONENT(StepSound);

}  // namespace sw
