/*
 * Supplies the pointer step for the GermLaser base and binds its own and the inherited fields to
 * their scene names.
 */
#include "tools/DragLazer.h"

#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"

namespace sw {

// count must already name the next germ: at 1, pointer 0 loses its mesh and pointer 1 shows. A
// count of 0 would ask for child -1.
void DragLazer::pointAtNext() {
  if (auto* mesh = Gpointers->child(count - 1).getComponent<MeshRenderer>()) mesh->setEnabled(false);
  Gpointers->child(count).setActive(true);
}

void DragLazer::bind(Binder<DragLazer>& b) {
  b.field("screenPoint", &DragLazer::screenPoint);
  b.field("offset", &DragLazer::offset);
  b.field("germs", &DragLazer::germs);
  b.field("Droper", &DragLazer::Droper);
  b.field("Gpointers", &DragLazer::Gpointers);
  b.field("Particles", &DragLazer::Particles);
  b.field("Pbar", &DragLazer::Pbar);
  b.field("isDone", &DragLazer::isDone);
  b.field("count", &DragLazer::count);
  b.method("onComplete", &DragLazer::onComplete);
}

SW_REGISTER_COMPONENT(DragLazer);

}  // namespace sw
