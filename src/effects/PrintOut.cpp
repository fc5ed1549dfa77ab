/*
 * Paces the reveal with a chain of delayed calls: start hides the parts and books the first
 * PrintNext by name, and each PrintNext shows one part and books its successor until next_ reaches
 * the end of the list.
 */
#include "effects/PrintOut.h"

#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/tween/TweenManager.h"

namespace sw {

void PrintOut::start() {
  for (const ObjectRef& part : parts)
    if (GameObject* p = part.get()) p->setActive(false);
  next_ = 0;
  if (!parts.empty()) invoke("PrintNext", delay);
}

void PrintOut::PrintNext() {
  if (next_ >= static_cast<int>(parts.size())) return;
  GameObject& part = *parts[static_cast<size_t>(next_)];  // an unset part is a scene fault
  ++next_;
  const Vec3 size = part.localScale();
  // The part is flattened before it is activated, so it is not seen at full height before the
  // tween grows it back to the size read above.
  part.setLocalScale({size.x, 0, size.z});
  part.setActive(true);
  engine().tweens().start(part, linearTween(TweenKind::ScaleTo, size, AxisY, growSeconds));
  if (!clip.name.empty()) {
    if (auto* sound = gameObject().getComponent<AudioSource>()) {
      sound->setClip(clip);
      sound->play();
    }
  }
  if (next_ < static_cast<int>(parts.size())) invoke("PrintNext", interval);
}

void PrintOut::bind(Binder<PrintOut>& b) {
  b.field("parts", &PrintOut::parts);
  b.field("delay", &PrintOut::delay);
  b.field("interval", &PrintOut::interval);
  b.field("growSeconds", &PrintOut::growSeconds);
  b.field("clip", &PrintOut::clip);
  b.method("PrintNext", &PrintOut::PrintNext);
}

SW_REGISTER_COMPONENT(PrintOut);

}  // namespace sw
