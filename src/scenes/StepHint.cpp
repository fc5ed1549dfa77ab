#include "scenes/StepHint.h"

#include <algorithm>

#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/PointerInput.h"

namespace sw {

bool StepHint::ready(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  const auto* box = object.getComponent<BoxCollider>();
  return !box || box->enabled();
}

void StepHint::update() {
  if (Hint.id().isNull() || Zone.id().isNull()) {
    // A scene fault, checked every frame: say it once and stop rather than fill the log.
    log(std::string("StepHint on \"") + gameObject().name() + "\": " + (Hint.id().isNull() ? "Hint" : "Zone") +
        " is not set");
    setEnabled(false);
    return;
  }
  GameObject* hint = Hint.get();
  const GameObject* zone = Zone.get();
  if (!hint || !zone) {
    // The step's target or the hint was destroyed with its part of the treatment: done.
    if (hint) hint->setActive(false);
    setEnabled(false);
    return;
  }
  // A tool that was set and is gone is not ready; one never set asks nothing.
  const GameObject* tool = Tool.get();
  const bool toolReady = Tool.id().isNull() || (tool && ready(*tool));
  const Vec3 at = zone->position();
  const float dx = at.x - restAt.x, dy = at.y - restAt.y;
  const bool resting = restRadius <= 0 || dx * dx + dy * dy <= restRadius * restRadius;
  const bool due = ready(*zone) && toolReady && resting;
  // A step that has just become due shows its hint as soon as its tool has had a moment to
  // come to rest; a touch hides it, and it comes back after idleSeconds without one.
  if (due && !wasDue_) quiet_ = std::max(0.0f, idleSeconds - kSettleSeconds);
  wasDue_ = due;
  if (!due || engine().input().isDown()) quiet_ = 0;
  else quiet_ += deltaTime();
  const bool show = due && quiet_ >= idleSeconds;
  if (hint->activeSelf() != show) hint->setActive(show);
}

void StepHint::bind(Binder<StepHint>& b) {
  b.field("Hint", &StepHint::Hint);
  b.field("Zone", &StepHint::Zone);
  b.field("Tool", &StepHint::Tool);
  b.field("idleSeconds", &StepHint::idleSeconds);
  b.field("restAt", &StepHint::restAt);
  b.field("restRadius", &StepHint::restRadius);
}

SW_REGISTER_COMPONENT(StepHint);

}  // namespace sw
