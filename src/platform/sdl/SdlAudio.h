#pragma once
// Audio sources through SDL_mixer. Clips are found by file stem in the sound folder (WAV or
// OGG, sub-folders allowed), decoded once and kept. Each audio source plays on its own mixer
// channel, so one source's sound never cuts another's; more channels are made when all are
// busy.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace sw {
class Engine;
}

namespace sw::sdl {

class SdlAudio final : public AudioBackend {
 public:
  /// Opens the default sound device. Null, with the reason in `error`, when there is none
  /// (CI, Xvfb, a machine without sound): the game then runs silently.
  static std::unique_ptr<SdlAudio> open(Engine& engine, std::string& error);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  /// The folder clips are looked up in; unset, `sounds/` in the engine's asset folder (read
  /// at the first play, when the game has booted).
  void setFolder(std::filesystem::path folder);

  void play(SlotId source, const std::string& objectName, const std::string& clip, bool loop, float volume) override;
  void stop(SlotId source) override;
  bool isPlaying(SlotId source) const override;

 private:
  explicit SdlAudio(Engine& engine) : engine_(engine) {}
  Mix_Chunk* chunk(const std::string& clip);
  void index();
  int freeChannel();

  Engine& engine_;
  std::filesystem::path folder_;
  bool indexed_ = false;
  std::unordered_map<std::string, std::filesystem::path> files_;  // stem -> file
  std::unordered_map<std::string, Mix_Chunk*> chunks_;            // null: unknown or unreadable
  std::unordered_map<SlotId, int> channelOf_;
  std::vector<SlotId> ownerOf_;  // per channel: the source that last started it
};

}  // namespace sw::sdl
