#pragma once
// The settings panel's controls: quality level, frame-rate counter, post-processing, mute,
// vibration and the volume slider. Before its first frame it shows the stored choices; its
// handlers store each change in the preference store and apply it to the running scene at once
// (quality, post-processing, counter, mute); the scene's own settings components apply the
// stored choices again whenever a scene starts, so they also hold after a restart.
//
// Preference keys: "FPSCounter", "VibrationSettings", "PostProcessing", "MuteCounter" (ints, 1 on),
// "VolumeSlider" (float, 1 when missing) and "QualityLevel" (int, the quality level index, which
// the game applies when it starts).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/RegistryFwd.h"

namespace cr {

class AudioSource;
class Dropdown;
class Image;
class MixerController;
class Slider;
class Toggle;

// One quality level's rendering configuration, as the scene gives it.
struct RenderingConfiguration {
  std::string name;
  float resolutionScale = 1;  // 3D scene size relative to the window, 0.25..1
  int shadowMapSize = 1024;   // texels per side; 0: no shadows
  int msaa = 2;               // samples; 0 or 1: off
  int shadowTaps = 16;        // shadow comparisons per pixel: 16 or 4 (QualityLevel::shadowTaps)
  static void reflect(StructFields<RenderingConfiguration>& f);
};

class QualitySettingsScript : public Component {
 public:
  std::vector<RenderingConfiguration> QualityLevels;  // one per quality level, in order
  Dropdown* _dropdown = nullptr;
  Toggle* _toggleFPS = nullptr;
  Toggle* _togglePostProcessing = nullptr;
  Toggle* _toggleMute = nullptr;
  Toggle* _toggleVibrationOff = nullptr;
  Slider* _volumeSlider = nullptr;
  MixerController* _audioMixerControler = nullptr;  // driven by the slider's own binding
  AudioSource* _audioSource = nullptr;              // else the surviving sound object's source
  Image* _sliderHandle = nullptr;

  void start() override;

  void ChangeQualityLevel(int value);
  void FPSToggle();
  void VibrationOffToogle();
  void PostProcessingToggle();
  void MuteToggle();
  void VolumeSliderActualValue();

  // Applies the quality level stored under "QualityLevel", if any (the game's start-up).
  static void restoreQualityLevel(World& world);

 private:
  AudioSource* audioSource();
  void setMuted(bool muted);
};

}  // namespace cr
