#include "platform/core/ObjectPath.h"

#include <cstddef>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace sw {

namespace {

// The child index a segment of digits names, or -1 when it is not all digits or is out of
// range. Growth stops once the value passes the count, so no length of digits overflows.
int indexIn(std::string_view seg, int count) {
  if (seg.empty()) return -1;
  int64_t value = 0;
  for (const char c : seg) {
    if (c < '0' || c > '9') return -1;
    if (value < count) value = value * 10 + (c - '0');
  }
  return value < count ? static_cast<int>(value) : -1;
}

GameObject* live(const Engine& engine, SlotId id) {
  GameObject* o = engine.object(id);
  return o && !o->destroyed() ? o : nullptr;
}

GameObject* childAt(GameObject& parent, std::string_view seg) {
  if (seg.empty()) return nullptr;
  const Engine& engine = parent.engine();
  const auto& kids = parent.childIds();
  if (const int i = indexIn(seg, parent.childCount()); i >= 0)
    if (GameObject* o = live(engine, kids[static_cast<size_t>(i)])) return o;
  for (const SlotId k : kids)
    if (GameObject* o = live(engine, k); o && o->name() == seg) return o;
  return nullptr;
}

// Follows one or more segments; `path` is never taken as "stay here".
GameObject* walk(GameObject* cur, std::string_view path) {
  while (cur) {
    const size_t slash = path.find('/');
    cur = childAt(*cur, path.substr(0, slash));
    if (slash == std::string_view::npos) return cur;
    path.remove_prefix(slash + 1);
  }
  return nullptr;
}

}  // namespace

GameObject* objectBelow(GameObject& start, std::string_view path) {
  return path.empty() ? &start : walk(&start, path);
}

GameObject* objectAtPath(const Engine& engine, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  if (first.empty()) return nullptr;
  GameObject* root = nullptr;
  for (const SlotId r : engine.roots()) {
    GameObject* o = live(engine, r);
    if (!o || o->name() != first) continue;
    if (o->activeSelf()) {
      root = o;
      break;
    }
    if (!root) root = o;
  }
  if (!root || slash == std::string_view::npos) return root;
  return walk(root, path.substr(slash + 1));
}

}  // namespace sw
