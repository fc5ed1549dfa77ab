#include "effects/ScalingContainer.h"

#include "effects/ScaleUpDown.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/core/Engine.h"

namespace sw {

void ScalingContainer::start() { invoke("ScaleDownContainer", 3); }

void ScalingContainer::ScaleDownContainer() {
  // A missing component ends the step here, as any missing part of a scene does.
  auto* pulse = getComponent<ScaleUpDown>();
  if (!pulse) throw MissingReference("\"" + gameObject().name() + "\" has no ScaleUpDown");
  pulse->setEnabled(true);
  auto* player = getComponent<AnimationPlayer>();
  if (!player) throw MissingReference("\"" + gameObject().name() + "\" has no AnimationPlayer");
  player->setEnabled(false);
}

void ScalingContainer::bind(Binder<ScalingContainer>& b) {
  b.method("ScaleDownContainer", &ScalingContainer::ScaleDownContainer);
}

SW_REGISTER_COMPONENT(ScalingContainer);

}  // namespace sw
