/*
 * Collects the tagged sound sources once in awake, then writes the stored mute flag to that cached
 * list in start and on each later Apply call. An object tagged after awake is not in the list.
 */
#include "settings/AudioManagerMute.h"

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"

namespace cr {

void AudioManagerMute::awake() {
  // Cleared first, so a repeated call cannot list a source twice.
  _audioSources.clear();
  for (GameObject* o : world().findAllWithTag(names::SoundTag)) _audioSources.push_back(o->getComponent<AudioSource>());
}

void AudioManagerMute::Apply() {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return log::error("AudioManagerMute: no preference store");
  const int muted = prefs->getInt(keys::MuteCounter);
  if (muted != 0 && muted != 1) return;
  for (AudioSource* s : _audioSources) {
    if (!s) {
      log::error("AudioManagerMute: an object tagged \"Sound\" has no AudioSource");
      continue;
    }
    s->mute = muted == 1;
  }
}

}  // namespace cr
