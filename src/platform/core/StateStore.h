#pragma once
// Plain objects kept once per engine: the session, the ad facade, the pictures made at run
// time. Each is made by default construction on its first use, owned here, and destroyed with
// the engine, the last made first. Keyed by type, so the platform keeps the game's state
// without knowing its types.
//
//   GameManager& session = engine.services().state.get<GameManager>();
//   session = GameManager{};   // a fresh session, every field at its start value
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace sw {

class StateStore {
 public:
  StateStore() = default;
  StateStore(const StateStore&) = delete;
  StateStore& operator=(const StateStore&) = delete;
  ~StateStore() {
    while (!entries_.empty()) entries_.pop_back();
  }

  /// The object of type T, made now from `args` when there is none yet (the arguments of a
  /// later call are not used).
  template <class T, class... Args>
  T& get(Args&&... args) {
    if (void* p = find(typeid(T))) return *static_cast<T*>(p);
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T& object = *made;
    entries_.push_back(Entry{typeid(T), Owned(made.release(), [](void* p) { delete static_cast<T*>(p); })});
    return object;
  }
  /// The object of type T, or nullptr when none was made.
  template <class T>
  T* find() const {
    return static_cast<T*>(find(typeid(T)));
  }

 private:
  using Owned = std::unique_ptr<void, void (*)(void*)>;
  struct Entry {
    std::type_index type;
    Owned object;
  };
  void* find(std::type_index type) const {
    for (const Entry& e : entries_)
      if (e.type == type) return e.object.get();
    return nullptr;
  }

  std::vector<Entry> entries_;
};

}  // namespace sw
