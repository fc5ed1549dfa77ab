#pragma once
// A sound player on an object. Sounds go to Engine::services().audio (SDL_mixer in the window,
// the recorder in headless runs); with no backend nothing sounds, but every start is still a
// `sound` trace line, so scripts and tests see the same thing in every mode.
//
// Enabling the source starts its clip when `playOnAwake` is set (the tools' "sound on");
// disabling it stops the clip ("sound off").
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"

namespace sw {

template <class T>
class Binder;

class AudioSource : public Component {
 public:
  AudioClip clip;
  bool playOnAwake = true;  // play each time the source is enabled
  bool loop = false;
  float volume = 1;  // 0..1; read when a play starts
  bool mute = false; // plays silently (still "playing"); read when a play starts

  /// Starts the clip from its beginning, replacing what this source played. A source that is
  /// disabled or on an inactive object, or has no clip, plays nothing and logs one line.
  void play();
  /// Stops this source's sound; harmless when nothing plays.
  void stop();
  /// True while the backend plays this source's sound (false without a backend).
  bool isPlaying() const;
  /// Sets the clip for the next play; what is playing now goes on.
  void setClip(AudioClip c) { clip = std::move(c); }
  void setClip(std::string name) { clip.name = std::move(name); }

  void onEnable() override;
  void onDisable() override;

  static void bind(Binder<AudioSource>& b);
};

}  // namespace sw
