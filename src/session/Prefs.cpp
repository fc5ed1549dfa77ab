/*
 * Passes each read and write to the engine's settings store, if it has one. The pointer is fetched
 * anew on each call, so a store attached later is picked up.
 */
#include "session/Prefs.h"

#include "platform/core/Engine.h"
#include "platform/services/SettingsStore.h"

namespace sw::prefs {

namespace {

// The line names the key but leaves out the value that was lost.
void dropped(Engine& engine, std::string_view key) {
  engine.log("prefs: no settings store, \"" + std::string(key) + "\" not saved");
}

}  // namespace

int getInt(Engine& engine, std::string_view key) {
  SettingsStore* store = engine.services().store;
  return store ? store->getInt(key, 0) : 0;
}

std::string getString(Engine& engine, std::string_view key) {
  SettingsStore* store = engine.services().store;
  // The empty braces make the default an empty text.
  return store ? store->getString(key, {}) : std::string();
}

void setInt(Engine& engine, std::string_view key, int value) {
  if (SettingsStore* store = engine.services().store) {
    store->setInt(key, value);
  } else {
    dropped(engine, key);
  }
}

void setString(Engine& engine, std::string_view key, std::string_view value) {
  if (SettingsStore* store = engine.services().store) {
    store->setString(key, value);
  } else {
    dropped(engine, key);
  }
}

}  // namespace sw::prefs
