/*
 * Converts a slider value to decibels and sends it to the audio mixer, in start from the stored
 * preference and afterwards through SetVolume. If the scene gives no mixer, SetVolume fetches the
 * main one and keeps it for later calls.
 */
#include "settings/MixerController.h"

#include <cmath>
#include <limits>

#include "game/PrefKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"

namespace cr {

float MixerController::decibelsOf(float sliderValue) {
  // Written as a negated test so that NaN, which fails every comparison, also ends here and not in
  // log10.
  if (!(sliderValue > 0)) return -std::numeric_limits<float>::infinity();
  return std::log10(sliderValue) * 30.f;
}

void MixerController::start() {
  Preferences* prefs = world().services().prefs;
  if (prefs && prefs->hasKey(keys::VolumeSlider)) SetVolume(prefs->getFloat(keys::VolumeSlider));
}

void MixerController::SetVolume(float sliderValue) {
  if (!_audioMixer && world().assets()) _audioMixer = world().assets()->get<AudioMixer>(AudioMixer::kMainMixerName);
  if (!_audioMixer) return log::error("MixerController: no audio mixer");
  // The mixer clamps minus infinity to its quietest value, which is silence.
  _audioMixer->SetFloat(AudioMixer::kMasterVolume, decibelsOf(sliderValue));
}

}  // namespace cr
