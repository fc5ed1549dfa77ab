/*
 * Holds sound requests in a list until a backend exists, then replays them in order and forwards
 * each later call. A null backend_ marks the waiting phase; openDevice() ends it for good, since a
 * failed open installs the headless backend instead.
 */
#include "platform/sdl/DeferredAudio.h"

#include <algorithm>
#include <utility>

#include "platform/audio/HeadlessAudio.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlAudio.h"

namespace sw::sdl {

DeferredAudio::DeferredAudio(Engine& engine, OpenFn open) : engine_(engine), open_(std::move(open)) {
  if (!open_)
    open_ = [this](std::string& error) -> std::unique_ptr<AudioBackend> { return SdlAudio::open(engine_, error); };
}

DeferredAudio::~DeferredAudio() = default;

bool DeferredAudio::openDevice() {
  if (opened_) return device_;
  // Set before the attempt, so a failed open is not tried again and later calls return the first
  // result.
  opened_ = true;
  std::string error;
  backend_ = open_(error);
  device_ = backend_ != nullptr;
  if (!device_) {
    engine_.log("sound: no sound device (" + error + "); the game runs silently");
    backend_ = std::make_unique<HeadlessAudio>(engine_.scenes().assetRoot() / "sounds",
                                               [this](std::string_view line) { engine_.log(line); });
  }
  // Started late by the time the device took to open; a sound is not lost for that.
  for (const Pending& p : pending_) backend_->play(p.source, p.object, p.clip, p.loop, p.volume);
  pending_.clear();
  return device_;
}

void DeferredAudio::play(SlotId source, const std::string& objectName, const std::string& clip, bool loop,
                         float volume) {
  if (backend_) return backend_->play(source, objectName, clip, loop, volume);
  // With no backend yet this only drops the source's queued entry, so a restarted source keeps one
  // entry and moves to the end.
  stop(source);
  pending_.push_back({source, objectName, clip, loop, volume});
}

void DeferredAudio::stop(SlotId source) {
  if (backend_) return backend_->stop(source);
  std::erase_if(pending_, [source](const Pending& p) { return p.source == source; });
}

bool DeferredAudio::isPlaying(SlotId source) const {
  if (backend_) return backend_->isPlaying(source);
  // A queued sound counts as playing however long it waits, looped or not.
  return std::any_of(pending_.begin(), pending_.end(), [source](const Pending& p) { return p.source == source; });
}

}  // namespace sw::sdl
