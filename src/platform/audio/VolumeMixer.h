#pragma once
// Sits between the audio sources and the real backend and scales what they play: the music
// (sources on the object named `musicObject`) by one volume, every other sound by another.
// The backend it wraps stays owned by whoever made it; a volume takes effect from the next
// play of a source.
#include <string>

#include "platform/audio/AudioBackend.h"

namespace sw {

class VolumeMixer : public AudioBackend {
 public:
  static constexpr const char* kMusicObject = "Music";

  explicit VolumeMixer(AudioBackend& inner) : inner_(inner) {}

  /// Volumes from 0 (silent) to 1 (as the scene asks); values outside are clamped.
  void setMusicVolume(float v);
  void setSoundVolume(float v);
  float musicVolume() const { return music_; }
  float soundVolume() const { return sound_; }
  AudioBackend& inner() const { return inner_; }

  void play(SlotId source, const std::string& objectName, const std::string& clip, bool loop, float volume) override;
  void stop(SlotId source) override { inner_.stop(source); }
  bool isPlaying(SlotId source) const override { return inner_.isPlaying(source); }

 private:
  AudioBackend& inner_;
  float music_ = 1;
  float sound_ = 1;
};

}  // namespace sw
