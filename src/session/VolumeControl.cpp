/*
 * Puts one mixer between the engine and its audio backend and feeds it the parents' stored
 * volumes. The awake step installs the mixer, then refresh loads the volumes; later calls to
 * refresh pick up changed settings. Without a backend there is no mixer and refresh does nothing.
 */
#include "session/VolumeControl.h"

#include <memory>

#include "platform/audio/VolumeMixer.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "session/DontDestoryObject.h"
#include "session/ParentsSettings.h"

namespace sw {

namespace {
struct MixerSlot {
  std::unique_ptr<VolumeMixer> mixer;
};
}  // namespace

VolumeMixer* VolumeControl::mixer() const { return engine().services().state.get<MixerSlot>().mixer.get(); }

void VolumeControl::awake() {
  Services& s = engine().services();
  MixerSlot& slot = s.state.get<MixerSlot>();
  // An existing mixer is kept, so a second awake does not wrap the mixer in another one and apply
  // the volumes twice.
  if (!slot.mixer && s.audio) {
    slot.mixer = std::make_unique<VolumeMixer>(*s.audio);
    s.audio = slot.mixer.get();
  }
  refresh();
}

void VolumeControl::refresh() {
  VolumeMixer* m = mixer();
  if (!m) return;
  const float before = m->musicVolume();
  m->setMusicVolume(static_cast<float>(parents::volume(engine(), parents::kMusicVolume)) / parents::kVolumeSteps);
  m->setSoundVolume(static_cast<float>(parents::volume(engine(), parents::kSoundVolume)) / parents::kVolumeSteps);
  // Only the music volume is compared: a change of sound volume alone does not restart the music.
  if (m->musicVolume() == before) return;
  // The backend takes a volume when a sound starts, so the music starts again to change.
  if (auto* holder = engine().findObjectOfType<DontDestoryObject>())
    if (auto* music = holder->gameObject().getComponent<AudioSource>(); music && music->isPlaying()) music->play();
}

void VolumeControl::bind(Binder<VolumeControl>& b) { b.method("refresh", &VolumeControl::refresh); }

SW_REGISTER_COMPONENT(VolumeControl);

}  // namespace sw
