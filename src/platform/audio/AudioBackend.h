#pragma once
// Where audio sources' sounds go: SDL_mixer in the window, a recorder in headless runs.
#include <string>

#include "platform/core/Handle.h"

namespace sw {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts `clip` (a file stem in the sound folder) for one audio source, from the start,
  /// replacing what that source played. Unknown clips are logged once and play nothing.
  virtual void play(SlotId source, const std::string& objectName, const std::string& clip, bool loop, float volume) = 0;
  virtual void stop(SlotId source) = 0;
  virtual bool isPlaying(SlotId source) const = 0;
};

}  // namespace sw
