#include "platform/core/EngineTable.h"

#include <mutex>
#include <stdexcept>
#include <vector>

namespace sw {

namespace {

struct Bookkeeping {
  std::mutex mutex;
  std::vector<uint32_t> free;  // slots given back, reused last-in first-out
  uint32_t used = 0;           // slots handed out at least once
  uint32_t live = 0;
};

Bookkeeping& books() {
  static Bookkeeping b;
  return b;
}

}  // namespace

EngineId EngineTable::add(Engine& engine) {
  Bookkeeping& b = books();
  std::lock_guard lock(b.mutex);
  uint32_t index;
  if (!b.free.empty()) {
    index = b.free.back();
    b.free.pop_back();
  } else if (b.used < kCapacity) {
    index = b.used++;
  } else {
    throw std::length_error("more than " + std::to_string(kCapacity) + " engines alive at once");
  }
  detail::EngineSlot& s = slots_[index];
  uint32_t gen = s.gen.load(std::memory_order_relaxed) + 1;
  if (gen == 0) gen = 1;  // 0 is the null id
  // The generation first: a lookup that sees the new engine then sees the new generation too.
  s.gen.store(gen, std::memory_order_release);
  s.engine.store(&engine, std::memory_order_release);
  ++b.live;
  return EngineId{index, gen};
}

void EngineTable::remove(EngineId id) {
  if (id.gen == 0 || id.index >= kCapacity) return;
  Bookkeeping& b = books();
  std::lock_guard lock(b.mutex);
  detail::EngineSlot& s = slots_[id.index];
  if (s.gen.load(std::memory_order_relaxed) != id.gen || !s.engine.load(std::memory_order_relaxed)) return;
  // The generation stays as it is while the slot is free (the engine pointer is what is gone);
  // the next engine in this slot gets the one after it, which no handle has ever carried.
  s.engine.store(nullptr, std::memory_order_release);
  b.free.push_back(id.index);
  --b.live;
}

uint32_t EngineTable::liveCount() {
  Bookkeeping& b = books();
  std::lock_guard lock(b.mutex);
  return b.live;
}

}  // namespace sw
