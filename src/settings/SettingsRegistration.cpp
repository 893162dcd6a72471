// Registration of the settings components: the settings panel's controls, post-processing, the
// frame-rate counter, volume and mute, the surviving sound object and the frame rate.
#include "platform/audio/Audio.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "settings/AudioManagerMute.h"
#include "settings/FPsCounter.h"
#include "settings/FrameRate.h"
#include "settings/GhostModeSetting.h"
#include "settings/MixerController.h"
#include "settings/PostProcessingManager.h"
#include "settings/QualitySettingsScript.h"
#include "settings/SoundSourceDontDestroy.h"

namespace cr {

// Ties each component class, with its bindable fields and methods, to a string name. The strings
// are separate from the C++ identifiers: renaming a member does not change them, so spellings such
// as "VibrationOffToogle" and "_audioMixerControler" must stay in step with whatever refers to
// them.
void registerSettingsComponents(ComponentRegistry& r) {
  r.add<QualitySettingsScript>("QualitySettingsScript")
      .field("QualityLevels", &QualitySettingsScript::QualityLevels)
      .field("_dropdown", &QualitySettingsScript::_dropdown)
      .field("_toggleFPS", &QualitySettingsScript::_toggleFPS)
      .field("_togglePostProcessing", &QualitySettingsScript::_togglePostProcessing)
      .field("_toggleMute", &QualitySettingsScript::_toggleMute)
      .field("_toggleVibrationOff", &QualitySettingsScript::_toggleVibrationOff)
      .field("_volumeSlider", &QualitySettingsScript::_volumeSlider)
      .field("_audioMixerControler", &QualitySettingsScript::_audioMixerControler)
      .field("_audioSource", &QualitySettingsScript::_audioSource)
      .field("_sliderHandle", &QualitySettingsScript::_sliderHandle)
      .method("ChangeQualityLevel", &QualitySettingsScript::ChangeQualityLevel)
      .method("FPSToggle", &QualitySettingsScript::FPSToggle)
      .method("VibrationOffToogle", &QualitySettingsScript::VibrationOffToogle)
      .method("PostProcessingToggle", &QualitySettingsScript::PostProcessingToggle)
      .method("MuteToggle", &QualitySettingsScript::MuteToggle)
      .method("VolumeSliderActualValue", &QualitySettingsScript::VolumeSliderActualValue);
  // ChangeGhostMode takes the chosen index as its argument, as ChangeQualityLevel does, while the
  // toggle handlers above take none and read their control.
  r.add<GhostModeSetting>("GhostModeSetting")
      .field("_dropdown", &GhostModeSetting::_dropdown)
      .method("ChangeGhostMode", &GhostModeSetting::ChangeGhostMode);
  // Has no fields to fill, because it finds its object and camera by name. Apply needs no entry
  // for the settings panel, which calls it directly.
  r.add<PostProcessingManager>("PostProcessingManager");
  // The positive range matches count(), which writes no label for a polling time of zero or less.
  r.add<FPsCounter>("FPsCounter")
      .field("_fpsText", &FPsCounter::_fpsText)
      .field("_fpsCounterDisplayUI", &FPsCounter::_fpsCounterDisplayUI)
      .field("_pollingTime", &FPsCounter::_pollingTime, FieldRange::positive());
  // _audioMixer may stay unset, since SetVolume then looks up the main mixer.
  r.add<MixerController>("MixerController")
      .field("_audioMixer", &MixerController::_audioMixer)
      .method("SetVolume", &MixerController::SetVolume);
  // Its sources come from the tag search in awake, so there is nothing to set here.
  r.add<AudioManagerMute>("AudioManagerMute");
  // Its only state is the static instance pointer, which awake and onDestroy maintain.
  r.add<SoundSourceDontDestroy>("SoundSourceDontDestroy");
  // The target rate is a compile-time constant and is therefore not offered as a field.
  r.add<FrameRate>("FrameRate");
}

}  // namespace cr
