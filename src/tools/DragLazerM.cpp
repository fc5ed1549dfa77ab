/*
 * Gives the GermLaser base a pointer step that reuses one pointer for the germs, and binds the
 * fields by name.
 */
#include "tools/DragLazerM.h"

#include "platform/core/Engine.h"

namespace sw {

// count must already be the next germ's index, as it picks the germ whose position child 0 takes
// over.
void DragLazerM::pointAtNext() {
  Gpointers->child(0).setPosition(germs->child(count).position());
  Gpointers->setActive(true);
}

void DragLazerM::bind(Binder<DragLazerM>& b) {
  b.field("screenPoint", &DragLazerM::screenPoint);
  b.field("offset", &DragLazerM::offset);
  b.field("germs", &DragLazerM::germs);
  b.field("Droper", &DragLazerM::Droper);
  b.field("Gpointers", &DragLazerM::Gpointers);
  b.field("SoundParticles", &DragLazerM::SoundParticles);
  b.field("Pbar", &DragLazerM::Pbar);
  b.field("isDone", &DragLazerM::isDone);
  b.field("count", &DragLazerM::count);
  b.method("onComplete", &DragLazerM::onComplete);
}

SW_REGISTER_COMPONENT(DragLazerM);

}  // namespace sw
