#pragma once
// Turns the volume slider's value (0..1) into the mixer's "MasterVolume" attenuation in decibels:
// log10(value) x 30, so 1 is 0 dB, 0.5 about -9.03 dB, 0.1 is -30 dB and 0 is silence. Before
// its first frame it applies the stored "VolumeSlider" value, so a scene started without the
// settings panel (a level, the game after a restart) plays at the player's volume.
#include "platform/core/Component.h"

namespace cr {

class AudioMixer;

class MixerController : public Component {
 public:
  AudioMixer* _audioMixer = nullptr;  // scene value, else the game's main mixer

  void start() override;
  void SetVolume(float sliderValue);
  // The decibels a slider value gives (minus infinity at 0).
  static float decibelsOf(float sliderValue);
};

}  // namespace cr
