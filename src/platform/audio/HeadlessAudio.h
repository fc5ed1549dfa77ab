#pragma once
// The audio backend of headless runs and tests: it plays nothing and records everything.
//
// A source's sound counts as playing from its play until that source is stopped or plays
// something else. Clip lengths are not known here, so a one-shot sound that would have ended
// by itself still reads as playing; code that needs "finished" must not rely on this backend.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace sw {

class HeadlessAudio : public AudioBackend {
 public:
  struct Played {
    SlotId source;
    std::string object;
    std::string clip;
    bool loop = false;
    float volume = 1;
  };

  /// With a sound folder, clips without a file of that stem there are logged once (through
  /// `log`) and play nothing, as in the window; without one every clip counts as present.
  explicit HeadlessAudio(std::filesystem::path soundDir = {}, std::function<void(std::string_view)> log = {});

  void play(SlotId source, const std::string& objectName, const std::string& clip, bool loop, float volume) override;
  void stop(SlotId source) override;
  bool isPlaying(SlotId source) const override;

  /// Every sound started, in order (unknown clips are not in it).
  const std::vector<Played>& played() const { return played_; }
  /// The clip a source is playing, or empty.
  std::string playingClip(SlotId source) const;
  int playingCount() const { return static_cast<int>(playing_.size()); }
  /// Forgets the record and stops everything.
  void clear();

 private:
  bool known(const std::string& clip);

  std::filesystem::path soundDir_;
  std::function<void(std::string_view)> log_;
  bool scanned_ = false;
  std::set<std::string, std::less<>> stems_;
  std::set<std::string, std::less<>> reported_;
  std::vector<Played> played_;
  std::unordered_map<SlotId, size_t> playing_;  // source -> index into played_
};

}  // namespace sw
