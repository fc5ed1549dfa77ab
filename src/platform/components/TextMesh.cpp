/*
 * Decides whether a text is to be drawn, binds its data fields, and fits the text to its box
 * through fitText with the caller's measuring function.
 */
#include "platform/components/TextMesh.h"

#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"

namespace sw {

bool TextMesh::visible() const {
  if (!isActiveAndEnabled()) return false;
  const MeshRenderer* m = getComponent<MeshRenderer>();
  return !m || m->enabled();
}

FittedText TextMesh::fitted(const MeasureLine& measure) const { return fitText(text, size, box.x, box.y, measure); }

void TextMesh::bind(Binder<TextMesh>& b) {
  b.field("text", &TextMesh::text);
  b.field("color", &TextMesh::color);
  b.field("size", &TextMesh::size);
  b.field("sortingOrder", &TextMesh::sortingOrder);
  b.field("box", &TextMesh::box);
}

SW_REGISTER_COMPONENT(TextMesh);

}  // namespace sw
