/*
 * Clamps each volume when it is set, so playing only picks one by object name and multiplies.
 */
#include "platform/audio/VolumeMixer.h"

#include <algorithm>

namespace sw {

namespace {
float clamp01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as silent
}  // namespace

void VolumeMixer::setMusicVolume(float v) { music_ = clamp01(v); }

void VolumeMixer::setSoundVolume(float v) { sound_ = clamp01(v); }

void VolumeMixer::play(SlotId source, const std::string& objectName, const std::string& clip, bool loop, float volume) {
  // The name must match exactly: 0.5 from "Music" with music_ at 0.4 goes on as 0.2.
  inner_.play(source, objectName, clip, loop, volume * (objectName == kMusicObject ? music_ : sound_));
}

}  // namespace sw
