#pragma once
// The engines alive in this process, for handles. A handle names its engine by a slot of this
// table and the slot's generation instead of a pointer: when an engine is destroyed its slot's
// generation moves on, so the handles it gave out read as missing, and a handle can only ever
// reach the engine that made it.
//
// Engines add themselves when they are made and remove themselves first thing when they are
// destroyed. A lookup is three plain loads; adding and removing take a lock, so engines may
// be made and destroyed on different threads (each engine is used from one thread at a time).
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/core/Handle.h"

namespace sw {

namespace detail {
struct EngineSlot {
  std::atomic<uint32_t> gen{0};  // of the engine in it, or of the last one while free
  std::atomic<Engine*> engine{nullptr};
};
}  // namespace detail

class EngineTable {
 public:
  /// Engines alive at the same time; making one more throws std::length_error.
  static constexpr uint32_t kCapacity = 1024;

  /// A new id naming `engine` until remove(id).
  static EngineId add(Engine& engine);
  /// From now on `id` names no engine. An unknown or already removed id is ignored.
  static void remove(EngineId id);
  /// The engine `id` names, or nullptr when it is gone (or `id` is null).
  static Engine* find(EngineId id) {
    if (id.gen == 0 || id.index >= kCapacity) return nullptr;
    const detail::EngineSlot& s = slots_[id.index];
    if (s.gen.load(std::memory_order_acquire) != id.gen) return nullptr;
    Engine* e = s.engine.load(std::memory_order_acquire);
    // Read again: the slot may have passed to a new engine between the two loads above.
    return s.gen.load(std::memory_order_relaxed) == id.gen ? e : nullptr;
  }
  /// Engines alive now.
  static uint32_t liveCount();

 private:
  static inline std::array<detail::EngineSlot, kCapacity> slots_{};
};

}  // namespace sw
