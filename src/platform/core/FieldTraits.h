#pragma once
// How each kind of public field is read from scene data and written back (dumps, clones).
// Readers throw DataError with a short reason; the scene loader adds file, object and field.
#include <array>
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace sw {

/// Resolves object ids written in scene data ({"ref": "id"}) to live objects.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// The object with that scene id; throws DataError when the id is unknown.
  virtual ObjectRef resolve(const std::string& id) = 0;
  virtual Engine& engine() = 0;
};

/// Names of an enumeration's values, in value order from 0. Specialise for each game enum:
///   template <> struct EnumNames<Zoom> { static constexpr std::array names{"In", "Out"}; };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

/// A sound by file stem in the sound folder.
struct AudioClip {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

/// An object template (prefab) by name, instantiated at run time.
struct PrefabRef {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const PrefabRef&, const PrefabRef&) = default;
};

/// "@index.gen": how written refs name a live object (clones map these to their copies).
std::string handleId(SlotId id);

[[noreturn]] void throwFieldType(const char* expected, const nlohmann::json& got);

template <class T>
struct FieldTraits;

template <>
struct FieldTraits<int> {
  static const char* typeName() { return "int"; }
  static void read(const nlohmann::json& j, int& out, LoadContext&) {
    if (!j.is_number_integer()) throwFieldType("an integer", j);
    out = j.get<int>();
  }
  static nlohmann::json write(int v) { return v; }
};

template <>
struct FieldTraits<float> {
  static const char* typeName() { return "float"; }
  static void read(const nlohmann::json& j, float& out, LoadContext&) {
    if (!j.is_number()) throwFieldType("a number", j);
    out = j.get<float>();
  }
  static nlohmann::json write(float v) { return v; }
};

template <>
struct FieldTraits<bool> {
  static const char* typeName() { return "bool"; }
  static void read(const nlohmann::json& j, bool& out, LoadContext&) {
    if (!j.is_boolean()) throwFieldType("true or false", j);
    out = j.get<bool>();
  }
  static nlohmann::json write(bool v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static const char* typeName() { return "text"; }
  static void read(const nlohmann::json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) throwFieldType("a text", j);
    out = j.get<std::string>();
  }
  static nlohmann::json write(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vec3> {
  static const char* typeName() { return "vector3"; }
  static void read(const nlohmann::json& j, Vec3& out, LoadContext&);
  static nlohmann::json write(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Vec2> {
  static const char* typeName() { return "vector2"; }
  static void read(const nlohmann::json& j, Vec2& out, LoadContext&);
  static nlohmann::json write(Vec2 v) { return nlohmann::json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Color> {
  static const char* typeName() { return "colour"; }
  /// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  static void read(const nlohmann::json& j, Color& out, LoadContext&);
  static nlohmann::json write(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldTraits<AudioClip> {
  static const char* typeName() { return "audio clip"; }
  static void read(const nlohmann::json& j, AudioClip& out, LoadContext&) {
    if (!j.is_string() && !j.is_null()) throwFieldType("a sound name", j);
    out.name = j.is_null() ? "" : j.get<std::string>();
  }
  static nlohmann::json write(const AudioClip& v) { return v.name; }
};

template <>
struct FieldTraits<PrefabRef> {
  static const char* typeName() { return "object template"; }
  static void read(const nlohmann::json& j, PrefabRef& out, LoadContext&);
  static nlohmann::json write(const PrefabRef& v) { return nlohmann::json{{"prefab", v.name}}; }
};

template <>
struct FieldTraits<ObjectRef> {
  static const char* typeName() { return "object"; }
  /// {"ref": "id"} or null.
  static void read(const nlohmann::json& j, ObjectRef& out, LoadContext& ctx);
  static nlohmann::json write(const ObjectRef& v);
};

/// Shared by Ref<T>: the object named by {"ref": id}, then its first component of class T.
Component* readComponentRef(const nlohmann::json& j, LoadContext& ctx, const std::function<Component*(GameObject&)>& pick,
                            const char* what);
nlohmann::json writeComponentRef(const ComponentRef& r);

template <class T>
struct FieldTraits<Ref<T>> {
  static const char* typeName() { return "component"; }
  static void read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx);
  static nlohmann::json write(const Ref<T>& v) { return writeComponentRef(v.raw()); }
};

template <NamedEnum E>
struct FieldTraits<E> {
  static const char* typeName() { return "enum"; }
  /// The value's name, or its number.
  static void read(const nlohmann::json& j, E& out, LoadContext&) {
    const auto& names = EnumNames<E>::names;
    if (j.is_number_integer()) {
      const int v = j.get<int>();
      if (v < 0 || v >= static_cast<int>(names.size())) throwFieldType("a value of the enumeration", j);
      out = static_cast<E>(v);
      return;
    }
    if (j.is_string()) {
      const auto s = j.get<std::string>();
      for (size_t i = 0; i < names.size(); ++i)
        if (s == names[i]) {
          out = static_cast<E>(i);
          return;
        }
    }
    throwFieldType("a value of the enumeration", j);
  }
  static nlohmann::json write(E v) {
    const auto i = static_cast<size_t>(v);
    return i < EnumNames<E>::names.size() ? nlohmann::json(EnumNames<E>::names[i]) : nlohmann::json(int(i));
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static std::string typeNameStr() { return std::string("list of ") + FieldTraits<T>::typeName(); }
  static const char* typeName() {
    static const std::string n = typeNameStr();
    return n.c_str();
  }
  static void read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) throwFieldType("a list", j);
    std::vector<T> items(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldTraits<T>::read(j[i], items[i], ctx);
      } catch (const DataError& e) {
        throw DataError("element " + std::to_string(i) + ": " + e.what());
      }
    }
    out = std::move(items);
  }
  static nlohmann::json write(const std::vector<T>& v) {
    auto a = nlohmann::json::array();
    for (const auto& x : v) a.push_back(FieldTraits<T>::write(x));
    return a;
  }
};

}  // namespace sw
