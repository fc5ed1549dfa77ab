/*
 * Builds a timed note out of plain scene objects: a root holding the component, a plate sprite and
 * a text label above it. show() replaces a note already up, places the new one by the main camera
 * and schedules Hide() by name, which destroys the root.
 */
#include "platform/ui/LinkNotice.h"

#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"

namespace sw {

void LinkNotice::show(Engine& engine, const std::string& text) {
  if (GameObject* old = engine.find(kObjectName)) engine.destroy(*old);
  Vec3 centre{0, 0, -10};
  float halfH = 4.5f;
  if (Camera* cam = Camera::main(engine)) {
    centre = cam->gameObject().position();
    halfH = cam->halfHeight();
  }
  // Offsets below are written for a half height of 4.5. With 9, k is 2 and the note sits 7.7 units
  // below the centre instead of 3.85.
  const float k = halfH / 4.5f;
  GameObject& root = engine.createObject(kObjectName);
  root.setPosition({centre.x, centre.y - 3.85f * k, centre.z + 0.9f});  // under the menu's bottom row
  root.setLocalScale({k, k, 1});
  auto& note = engine.addComponent<LinkNotice>(root);

  GameObject& plate = engine.createObject("NoticePlate", &root);
  plate.setLocalScale({0.8f, 0.8f, 1});
  auto& s = engine.addComponent<SpriteRenderer>(plate);
  s.sprite = "name_field";
  s.sortingOrder = 30000;
  GameObject& label = engine.createObject("NoticeText", &root);
  label.setLocalPosition({0, 0.03f, -0.01f});
  auto& t = engine.addComponent<TextMesh>(label);
  t.text = text;
  t.size = 0.4f;
  t.box = {3.6f, 0.5f};
  t.color = {0.29f, 0.17f, 0.23f, 1.0f};
  t.sortingOrder = 30001;
  // "Hide" must match the name given in bind().
  note.invoke("Hide", kSeconds);
}

void LinkNotice::Hide() { engine().destroy(gameObject()); }

void LinkNotice::bind(Binder<LinkNotice>& b) { b.method("Hide", &LinkNotice::Hide); }

SW_REGISTER_COMPONENT(LinkNotice);

}  // namespace sw
