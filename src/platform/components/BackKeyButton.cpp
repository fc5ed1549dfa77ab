#include "platform/components/BackKeyButton.h"

#include <cstdint>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/components/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Registry.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/UIButton.h"

namespace sw {

namespace {

// The step whose back key has been given to a button already.
struct BackKeyStep {
  // Starts at a value that no real frame count reaches, so a press in frame 0 is not taken as
  // handled.
  uint64_t handled = UINT64_MAX;
};

}  // namespace

void BackKeyButton::update() {
  Engine& e = engine();
  if (!e.input().backPressed()) return;
  BackKeyStep& step = e.services().state.get<BackKeyStep>();
  if (step.handled == e.frame()) return;
  step.handled = e.frame();  // the first of them to run this step chooses for all
  if (backKeyTakenByAd(e)) return;  // the key closes the ad on screen, never what is behind it

  BackKeyButton* chosen = nullptr;
  e.forEachObject([&](GameObject& o) {
    for (Component* c : o.components()) {
      auto* key = dynamic_cast<BackKeyButton*>(c);
      if (key && key->isActiveAndEnabled() && (!chosen || key->priority >= chosen->priority)) chosen = key;
    }
    return true;
  });
  if (!chosen) return;
  GameObject* target = chosen->button.empty() ? &chosen->gameObject() : objectBelow(chosen->gameObject(), chosen->button);
  if (!target) {
    e.trace().error("BackKeyButton on \"" + chosen->gameObject().name() + "\": no object at \"" + chosen->button + "\"");
    return;
  }
  if (auto* b = target->getComponent<Button>(); b && b->isActiveAndEnabled()) b->click();
  else if (auto* ui = target->getComponent<UIButton>(); ui && ui->isActiveAndEnabled()) ui->click();
}

void BackKeyButton::bind(Binder<BackKeyButton>& b) {
  b.field("priority", &BackKeyButton::priority);
  b.field("button", &BackKeyButton::button);
}

SW_REGISTER_COMPONENT(BackKeyButton);

}  // namespace sw
