#include "scenes/StepHint.h"

#include "platform/components/BoxCollider.h"
#include "platform/core/Registry.h"

namespace sw {

bool StepHint::ready(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  const auto* box = object.getComponent<BoxCollider>();
  return !box || box->enabled();
}

void StepHint::update() {
  GameObject* hint = Hint.get();
  const GameObject* zone = Zone.get();
  if (!hint || !zone) {
    // Checked every frame, so say it once and stop rather than fill the log.
    log(std::string("StepHint on \"") + gameObject().name() + "\": " + (hint ? "Zone" : "Hint") + " is missing");
    setEnabled(false);
    return;
  }
  // A tool that was set and is gone is not ready; one never set asks nothing.
  const GameObject* tool = Tool.get();
  const bool toolReady = Tool.id().isNull() || (tool && ready(*tool));
  const bool due = ready(*zone) && toolReady;
  if (hint->activeSelf() != due) hint->setActive(due);
}

void StepHint::bind(Binder<StepHint>& b) {
  b.field("Hint", &StepHint::Hint);
  b.field("Zone", &StepHint::Zone);
  b.field("Tool", &StepHint::Tool);
}

SW_REGISTER_COMPONENT(StepHint);

}  // namespace sw
