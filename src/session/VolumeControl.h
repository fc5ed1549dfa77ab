#pragma once
// The parents' music and sound volumes, for the whole run: on the rules object
// (ParentsSettings.h), it puts a VolumeMixer in front of the engine's audio backend. The
// mixer is kept in the engine's state, so it outlasts every audio source of the engine.

#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;
class AudioBackend;
class VolumeMixer;

class VolumeControl : public Component {
 public:
  /// Reads the stored volumes; music that plays starts again at its new loudness.
  void refresh();
  /// The mixer of this engine, or nullptr without an audio backend.
  VolumeMixer* mixer() const;

  void awake() override;

  static void bind(Binder<VolumeControl>& b);
};

}  // namespace sw
