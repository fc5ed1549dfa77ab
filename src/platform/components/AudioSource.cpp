/*
 * Turns a source's settings into calls on the audio backend, with the component's id() as the key
 * that play, stop and the playing query share. The source keeps no playing state of its own.
 */
#include "platform/components/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

namespace sw {

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    log("audio: the source on \"" + gameObject().name() + "\" is disabled and cannot play");
    return;
  }
  if (clip.empty()) {
    log("audio: the source on \"" + gameObject().name() + "\" has no clip");
    return;
  }
  engine().trace().emit("sound", {{"object", gameObject().name()}, {"clip", clip.name}});
  // The volume is clamped, so 1.5 plays as 1; mute passes 0 instead of skipping the call, so the
  // sound still runs.
  if (AudioBackend* audio = engine().services().audio)
    audio->play(id(), gameObject().name(), clip.name, loop, mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f));
}

void AudioSource::stop() {
  if (AudioBackend* audio = engine().services().audio) audio->stop(id());
}

bool AudioSource::isPlaying() const {
  const AudioBackend* audio = engine().services().audio;
  return audio && audio->isPlaying(id());
}

void AudioSource::onEnable() {
  // Testing the clip here keeps a source without one from logging a line whenever it is enabled.
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::bind(Binder<AudioSource>& b) {
  b.field("clip", &AudioSource::clip);
  b.field("playOnAwake", &AudioSource::playOnAwake);
  b.field("loop", &AudioSource::loop);
  b.field("volume", &AudioSource::volume);
  b.field("mute", &AudioSource::mute);
}

SW_REGISTER_COMPONENT(AudioSource);

}  // namespace sw
