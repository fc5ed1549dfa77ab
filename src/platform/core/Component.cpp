/*
 * Hands a component's calls on to its engine, passing the component along so that delayed calls
 * and routines are tied to it. The decision made here is in setEnabled, which stores the flag and
 * works out whether the change takes effect now.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace sw {

uint32_t TypeSlots::next() {
  static std::atomic<uint32_t> count{0};
  // Returns the count before the addition, so the numbers run 0, 1, 2 and two threads asking at
  // once still get different ones.
  return count.fetch_add(1, std::memory_order_relaxed);
}

const std::string& Component::className() const { return class_->name; }

void Component::setEnabled(bool enabled) {
  if (destroyed_ || enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object just the flag changes; Engine::activationChanged reads it when the
  // object becomes active.
  if (!object_->activeInHierarchy()) return;
  // awake has to come before the first onEnable, and awakenComponent runs both.
  if (enabled && !awoken_) {
    engine_->awakenComponent(*this);
    return;
  }
  engine_->setEffectiveEnabled(*this, enabled);
}

void Component::sendMessage(const ObjectRef& target, std::string_view method, ObjectRef arg) const {
  engine_->sendMessage(*target, method, arg);
}

void Component::invoke(std::string_view method, float seconds) { engine_->invoke(*this, method, seconds); }
void Component::cancelInvoke() { engine_->cancelInvoke(*this); }
void Component::cancelInvoke(std::string_view method) { engine_->cancelInvoke(*this, method); }
bool Component::isInvoking(std::string_view method) const { return engine_->isInvoking(*this, method); }
void Component::startCoroutine(std::string_view name) { engine_->startRoutine(*this, name); }
void Component::startCoroutine(std::string_view name, Routine routine) {
  engine_->startRoutine(*this, name, std::move(routine));
}
void Component::stopCoroutine(std::string_view name) { engine_->stopRoutine(*this, name); }
void Component::stopAllCoroutines() { engine_->stopAllRoutines(*this); }
void Component::log(std::string_view text) const { engine_->log(text); }
double Component::gameTime() const { return engine_->time(); }
float Component::deltaTime() const { return engine_->deltaTime(); }

}  // namespace sw
