/*
 * Installs observers on the store, analytics, links and scene manager, each of which writes one
 * line to the engine's trace when it is called.
 */
#include "platform/headless/TraceHooks.h"

#include <variant>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/SettingsStore.h"

namespace sw {

void connectServiceTrace(Engine& engine) {
  // The observers hold this pointer, so the engine must stay alive and in place for as long as
  // they can be called.
  Engine* e = &engine;
  Services& sv = engine.services();
  // A service that is not set is skipped, so one put in place later needs another call to be
  // traced.
  if (sv.store)
    sv.store->setWriteObserver([e](const std::string& key, const SettingsStore::Value& value) {
      nlohmann::ordered_json fields;
      fields["key"] = key;
      if (const int* i = std::get_if<int>(&value)) fields["value"] = *i;
      else fields["value"] = std::get<std::string>(value);
      e->trace().emit("pref", fields);
    });
  if (sv.analytics)
    sv.analytics->setObserver([e](std::string_view name) { e->trace().emit("event", {{"name", name}}); });
  if (sv.links) sv.links->setObserver([e](std::string_view url) { e->trace().emit("url", {{"url", url}}); });
  engine.scenes().setLoadObserver([e](const std::string& name, int index) {
    nlohmann::ordered_json fields;
    fields["name"] = name;
    fields["index"] = index;
    e->trace().emit("scene", fields);
  });
}

}  // namespace sw
