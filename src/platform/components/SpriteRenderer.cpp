/*
 * Decides whether a sprite is to be drawn and binds its data fields. Visibility joins the
 * component's own active state with the flag of an optional MeshRenderer on the same object.
 */
#include "platform/components/SpriteRenderer.h"

#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"

namespace sw {

bool SpriteRenderer::visible() const {
  if (!isActiveAndEnabled()) return false;
  const MeshRenderer* m = getComponent<MeshRenderer>();
  return !m || m->enabled();
}

void SpriteRenderer::bind(Binder<SpriteRenderer>& b) {
  b.field("sprite", &SpriteRenderer::sprite);
  b.field("color", &SpriteRenderer::color);
  b.field("sortingOrder", &SpriteRenderer::sortingOrder);
  b.field("flipX", &SpriteRenderer::flipX);
  b.field("flipY", &SpriteRenderer::flipY);
  b.field("scale", &SpriteRenderer::scale);
  b.field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

SW_REGISTER_COMPONENT(SpriteRenderer);

}  // namespace sw
