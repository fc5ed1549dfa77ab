#pragma once
// The reflection registry: every component class is registered once, by name, with its
// public fields (for the scene loader, dumps and clones) and its callable methods (for
// named calls, buttons, animation events and tween callbacks).
//
// A class binds itself in one static function, written once next to the class:
//
//   void moveTo::bind(Binder<moveTo>& b) {
//     b.field("xPos", &moveTo::xPos);
//     b.method("CallTargetFunctionMT", &moveTo::CallTargetFunctionMT);
//   }
//   SW_REGISTER_COMPONENT(moveTo);   // in the .cpp
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Routine.h"

namespace sw {

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
};

struct MethodInfo {
  std::string name;
  bool takesObject = false;
  std::function<void(Component&, const ObjectRef&)> call;
};

struct RoutineInfo {
  std::string name;
  std::function<Routine(Component&)> make;
};

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;  // declaration order
  StringMap<MethodInfo> methods;
  StringMap<RoutineInfo> routines;
  ClassKinship kinship;  // what getComponent<T> has learnt about this class
  // Whether the class (or a base below Component) has its own update / onGUI: the engine's
  // passes skip the classes that only have Component's empty ones.
  bool updates = true;
  bool drawsGUI = true;

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const {
    auto it = methods.find(n);
    return it == methods.end() ? nullptr : &it->second;
  }
  const RoutineInfo* routine(std::string_view n) const {
    auto it = routines.find(n);
    return it == routines.end() ? nullptr : &it->second;
  }
};

template <class T>
class Binder {
 public:
  explicit Binder(ClassInfo& info) : info_(info) {}

  /// A public field, set by scenes by this name. `C` may be T or a base class of T.
  template <class M, class C>
  void field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<M>::typeName();
    f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      FieldTraits<M>::read(j, static_cast<T&>(c).*member, ctx);
    };
    f.write = [member](const Component& c) { return FieldTraits<M>::write(static_cast<const T&>(c).*member); };
    info_.fields.push_back(std::move(f));
  }

  /// A field set by scenes by this name that the class keeps in another form (a state it
  /// owns): read through `get`, written through `set`. `C` may be T or a base class of T.
  template <class M, class C>
  void property(std::string name, M (C::*get)() const, void (C::*set)(M)) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<M>::typeName();
    f.read = [set](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      M value{};
      FieldTraits<M>::read(j, value, ctx);
      (static_cast<T&>(c).*set)(std::move(value));
    };
    f.write = [get](const Component& c) { return FieldTraits<M>::write((static_cast<const T&>(c).*get)()); };
    info_.fields.push_back(std::move(f));
  }

  /// A method callable by name, with no argument.
  template <class C>
  void method(std::string name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods[name] = MethodInfo{name, false, [fn](Component& c, const ObjectRef&) { (static_cast<T&>(c).*fn)(); }};
  }
  /// A method callable by name that takes the pressed object.
  template <class C>
  void method(std::string name, void (C::*fn)(ObjectRef)) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods[name] =
        MethodInfo{name, true, [fn](Component& c, const ObjectRef& o) { (static_cast<T&>(c).*fn)(o); }};
  }
  /// A routine method, startable and stoppable by this name.
  template <class C>
  void routine(std::string name, Routine (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.routines[name] = RoutineInfo{name, [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }};
  }

 private:
  ClassInfo& info_;
};

/// False only when T's `update` (or `onGUI`) is plainly Component's own; an overload set or
/// anything unusual counts as overridden.
template <class T>
constexpr bool overridesUpdate() {
  return !requires {
    { &T::update } -> std::same_as<void (Component::*)()>;
  };
}
template <class T>
constexpr bool overridesGUI() {
  return !requires {
    { &T::onGUI } -> std::same_as<void (Component::*)()>;
  };
}

class Registry {
 public:
  /// The process-wide registry, filled by SW_REGISTER_COMPONENT before main() and read-only after.
  static Registry& instance();

  template <class T>
  bool add(std::string name) {
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->create = [] { return std::make_unique<T>(); };
    info->updates = overridesUpdate<T>();
    info->drawsGUI = overridesGUI<T>();
    Binder<T> binder(*info);
    T::bind(binder);
    return addInfo(std::move(info));
  }

  /// nullptr when no class has that name.
  const ClassInfo* find(std::string_view name) const;
  const ClassInfo* find(std::type_index type) const;
  /// Every registered class name, sorted.
  std::vector<std::string> names() const;

 private:
  bool addInfo(std::unique_ptr<ClassInfo> info);
  StringMap<std::unique_ptr<ClassInfo>> byName_;
  std::unordered_map<std::type_index, const ClassInfo*> byType_;
};

template <class T>
void FieldTraits<Ref<T>>::read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
  Component* c = readComponentRef(
      j, ctx, [](GameObject& o) -> Component* { return o.getComponent<T>(); }, "the referenced component");
  out = c ? Ref<T>(static_cast<T*>(c)) : Ref<T>();
}

}  // namespace sw

#define SW_REGISTER_COMPONENT(T) \
  [[maybe_unused]] static const bool sw_registered_##T = ::sw::Registry::instance().add<T>(#T)
