#pragma once
// The window's audio backend while the sound device is not open yet. Looking for a device can
// take a tenth of a second (longer on a machine without one), so the window opens it only
// after the first scene frame is on screen. Until then sounds are remembered, not lost: the
// menu music starts with its scene, before the device is open. Once the device is open the
// sounds still playing are started on it; with no device the game runs silently on the
// recording backend, as headless runs do.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace sw {
class Engine;
class HeadlessAudio;
}  // namespace sw

namespace sw::sdl {

class DeferredAudio final : public AudioBackend {
 public:
  /// How the device is opened: the SDL mixer by default; tests give their own.
  using OpenFn = std::function<std::unique_ptr<AudioBackend>(std::string& error)>;

  explicit DeferredAudio(Engine& engine, OpenFn open = {});
  ~DeferredAudio() override;
  DeferredAudio(const DeferredAudio&) = delete;
  DeferredAudio& operator=(const DeferredAudio&) = delete;

  /// Opens the device (once; later calls do nothing) and hands it the sounds still playing.
  /// False when there is none: one log line says so and the game goes on silently.
  bool openDevice();
  bool opened() const { return opened_; }
  /// True once the device is open and playing.
  bool hasDevice() const { return device_; }
  /// The backend sounds go to now: the device, the silent recorder, or null before the open.
  AudioBackend* backend() const { return backend_.get(); }

  void play(SlotId source, const std::string& objectName, const std::string& clip, bool loop, float volume) override;
  void stop(SlotId source) override;
  bool isPlaying(SlotId source) const override;

 private:
  struct Pending {
    SlotId source;
    std::string object;
    std::string clip;
    bool loop;
    float volume;
  };
  Engine& engine_;
  OpenFn open_;
  bool opened_ = false;
  bool device_ = false;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Pending> pending_;  // before the open: each source's last sound, in the order started
};

}  // namespace sw::sdl
