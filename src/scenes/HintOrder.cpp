/*
 * Collects the scene's hint objects once in start(), then in each onGUI() goes through both lists
 * and leaves the pictures on for the first active hint only. It switches sprite renderers and
 * never the objects, so the active state stays with the code that runs the steps.
 */
#include "scenes/HintOrder.h"

#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/PointerInput.h"

namespace sw {

namespace {

const std::string* pictureOf(const GameObject& o) {
  const auto* sr = o.getComponent<SpriteRenderer>();
  return sr ? &sr->sprite : nullptr;
}

// Every picture of the hint: the ring and its arrow, a hand and whatever it carries.
void showPictures(GameObject& hint, bool shown) {
  for (Component* c : hint.components())
    if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) sr->setEnabled(shown);
  for (int k = 0; k < hint.childCount(); ++k) showPictures(hint.child(k), shown);
}

}  // namespace

void HintOrder::start() {
  engine().forEachObject([&](GameObject& o) {
    const std::string* picture = pictureOf(o);
    if (!picture) return true;
    if (*picture == handPicture) {
      hands_.push_back(o.ref());
    } else if (*picture == arrowPicture) {
      const ObjectRef parent = o.parent();
      const GameObject* ring = parent.get();
      // The ring is stored only if the parent has a picture other than the arrow's; otherwise the
      // arrow stands for itself.
      arrows_.push_back(ring && pictureOf(*ring) && *pictureOf(*ring) != arrowPicture ? parent : o.ref());
    }
    return true;
  });
}

void HintOrder::onGUI() {
  const bool held = engine().input().isDown();
  bool chosen = false;
  for (const auto* list : {held ? &arrows_ : &hands_, held ? &hands_ : &arrows_}) {
    for (const ObjectRef& ref : *list) {
      // A hint destroyed with its part of the treatment is no longer a candidate.
      GameObject* hint = ref.get();
      if (!hint) continue;
      // Tests the active state, not the renderers this loop switches off, or a hidden hint could
      // never return. With A inactive and B and C active, only B is drawn.
      const bool shown = hint->activeInHierarchy();
      showPictures(*hint, shown && !chosen);
      chosen = chosen || shown;
    }
  }
}

void HintOrder::bind(Binder<HintOrder>& b) {
  b.field("handPicture", &HintOrder::handPicture);
  b.field("arrowPicture", &HintOrder::arrowPicture);
}

SW_REGISTER_COMPONENT(HintOrder);

}  // namespace sw
