#include "platform/audio/HeadlessAudio.h"

namespace sw {

HeadlessAudio::HeadlessAudio(std::filesystem::path soundDir, std::function<void(std::string_view)> log)
    : soundDir_(std::move(soundDir)), log_(std::move(log)) {}

bool HeadlessAudio::known(const std::string& clip) {
  if (soundDir_.empty()) return true;
  if (!scanned_) {
    // One listing per run: sound files do not change while the game runs. Comparing against
    // listed stems also means a clip name can never point outside the folder.
    scanned_ = true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(soundDir_, ec))
      if (entry.is_regular_file(ec)) stems_.insert(entry.path().stem().string());
  }
  return stems_.count(clip) > 0;
}

void HeadlessAudio::play(SlotId source, const std::string& objectName, const std::string& clip, bool loop,
                         float volume) {
  playing_.erase(source);
  if (!known(clip)) {
    if (reported_.insert(clip).second && log_) log_("audio: no sound named \"" + clip + "\"");
    return;
  }
  played_.push_back(Played{source, objectName, clip, loop, volume});
  playing_[source] = played_.size() - 1;
}

void HeadlessAudio::stop(SlotId source) { playing_.erase(source); }

bool HeadlessAudio::isPlaying(SlotId source) const { return playing_.count(source) > 0; }

std::string HeadlessAudio::playingClip(SlotId source) const {
  const auto it = playing_.find(source);
  return it == playing_.end() ? std::string() : played_[it->second].clip;
}

void HeadlessAudio::clear() {
  played_.clear();
  playing_.clear();
}

}  // namespace sw
