/*
 * Turns scene JSON into typed field values and writes references back as JSON. Each reader checks
 * the shape first and throws on a mismatch before touching its target, so a bad field leaves the
 * old value in place. References pass through refId to the id text, then through the LoadContext
 * to an object; the writers produce the same "ref" shape, with an id built by handleId.
 */
#include "platform/core/FieldTraits.h"

#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace sw {

void throwFieldType(const char* expected, const nlohmann::json& got) {
  // The quoted value is capped at 60 characters, 57 of its own plus the dots, so a large list
  // cannot swamp the message.
  std::string shown = got.dump();
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  throw DataError(std::string("expected ") + expected + ", got " + shown);
}

static float num(const nlohmann::json& j) {
  if (!j.is_number()) throwFieldType("a number", j);
  return j.get<float>();
}

void FieldTraits<Vec3>::read(const nlohmann::json& j, Vec3& out, LoadContext&) {
  if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
    out = {num(j[0]), num(j[1]), j.size() == 3 ? num(j[2]) : 0.0f};
    return;
  }
  if (j.is_object()) {
    // Keys may come in any order or be left out; a missing one keeps the default of Vec3, not the
    // old value in out.
    Vec3 v;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "x") v.x = num(*it);
      else if (it.key() == "y") v.y = num(*it);
      else if (it.key() == "z") v.z = num(*it);
      else throwFieldType("x, y and z", j);
    }
    out = v;
    return;
  }
  throwFieldType("[x, y] or [x, y, z]", j);
}

void FieldTraits<Vec2>::read(const nlohmann::json& j, Vec2& out, LoadContext&) {
  if (!j.is_array() || j.size() != 2) throwFieldType("[x, y]", j);
  out = {num(j[0]), num(j[1])};
}

static int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void FieldTraits<Color>::read(const nlohmann::json& j, Color& out, LoadContext&) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    out = {num(j[0]), num(j[1]), num(j[2]), j.size() == 4 ? num(j[3]) : 1.0f};
    return;
  }
  if (j.is_string()) {
    const auto s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float ch[4] = {1, 1, 1, 1};
      bool ok = true;
      // Each turn takes two digits after the '#': "#ff8000" gives 1, 128/255 (about 0.5) and 0,
      // and alpha keeps its 1 because only the nine-character form reaches ch[3]. A bad digit
      // clears ok, so the text ends in the throw below.
      for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) ok = false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        out = {ch[0], ch[1], ch[2], ch[3]};
        return;
      }
    }
  }
  throwFieldType("[r, g, b, a] or \"#rrggbb\"", j);
}

void FieldTraits<PrefabRef>::read(const nlohmann::json& j, PrefabRef& out, LoadContext&) {
  if (j.is_null()) {
    out = {};
  } else if (j.is_string()) {
    // The name is not looked up here, so an unknown template passes this point.
    out.name = j.get<std::string>();
  } else if (j.is_object() && j.size() == 1 && j.contains("prefab") && j["prefab"].is_string()) {
    out.name = j["prefab"].get<std::string>();
  } else {
    throwFieldType("{\"prefab\": name}", j);
  }
}

// {"ref": id}; other keys (a dump's "object" name) are ignored.
static const std::string* refId(const nlohmann::json& j) {
  // The result points into j and is good only while j lives unchanged.
  if (j.is_object() && j.contains("ref") && j["ref"].is_string())
    return j["ref"].get_ptr<const std::string*>();
  return nullptr;
}

void FieldTraits<ObjectRef>::read(const nlohmann::json& j, ObjectRef& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  const std::string* id = refId(j);
  if (!id) throwFieldType("{\"ref\": id} or null", j);
  out = ctx.resolve(*id);
}

std::string handleId(SlotId id) { return "@" + std::to_string(id.index) + "." + std::to_string(id.gen); }

nlohmann::json FieldTraits<ObjectRef>::write(const ObjectRef& v) {
  GameObject* o = v.get();
  // A destroyed object is written as null, just like a reference never set, and reads back as
  // empty.
  return o ? nlohmann::json{{"ref", handleId(o->id())}, {"object", o->name()}} : nlohmann::json(nullptr);
}

Component* readComponentRef(const nlohmann::json& j, LoadContext& ctx, const std::function<Component*(GameObject&)>& pick,
                            const char* what) {
  if (j.is_null()) return nullptr;
  const std::string* id = refId(j);
  if (!id) throwFieldType("{\"ref\": id} or null", j);
  // The dereference throws MissingReference, not DataError, if the resolved object is not live.
  GameObject& o = *ctx.resolve(*id);
  Component* c = pick(o);
  if (!c) throw DataError(std::string("object \"") + *id + "\" has no " + what);
  return c;
}

nlohmann::json writeComponentRef(const ComponentRef& r) {
  Component* c = r.get();
  if (!c) return nullptr;
  return nlohmann::json{
      {"ref", handleId(c->gameObject().id())}, {"object", c->gameObject().name()}, {"component", c->className()}};
}

}  // namespace sw
