/*
 * Links the settings panel's controls to the preference store and the running scene. start copies
 * stored values into the controls; the toggle handlers go the other way, reading a control,
 * storing its state and, where scene components depend on it, calling their Apply. Storing has to
 * come first, because Apply takes the value from the store and not from an argument. Muting also
 * drives the volume slider, so those two controls are not independent.
 */
#include "settings/QualitySettingsScript.h"

#include "game/PrefKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "settings/AudioManagerMute.h"
#include "settings/FPsCounter.h"
#include "settings/PostProcessingManager.h"
#include "settings/SoundSourceDontDestroy.h"

namespace cr {

namespace {

// The volume slider's handle: greyed while muted, the panel's ink colour otherwise (RGBA bytes).
constexpr Color kHandleMuted{140 / 255.f, 140 / 255.f, 140 / 255.f, 1};
constexpr Color kHandleNormal{11 / 255.f, 21 / 255.f, 30 / 255.f, 1};
// Unmuting gives the slider this value, not the one it had before.
constexpr float kUnmutedVolume = 0.5f;

}  // namespace

// Lists the fields by name with bounds for the numeric ones. shadowMapSize and msaa start at 0
// because 0 switches the feature off.
void RenderingConfiguration::reflect(StructFields<RenderingConfiguration>& f) {
  f.field("name", &RenderingConfiguration::name)
      .field("resolutionScale", &RenderingConfiguration::resolutionScale, FieldRange::between(0.25, 1))
      .field("shadowMapSize", &RenderingConfiguration::shadowMapSize, FieldRange::between(0, 8192))
      .field("msaa", &RenderingConfiguration::msaa, FieldRange::between(0, 16))
      .field("shadowTaps", &RenderingConfiguration::shadowTaps, FieldRange::between(4, 16));
}

void QualitySettingsScript::start() {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return log::error("QualitySettingsScript: no preference store");
  // Setting the controls notifies their bindings, as a player's change would: the slider's
  // value reaches the mixer and a stored mute greys the slider again.
  if (_dropdown)
    if (QualitySettings* q = QualitySettings::of(world())) _dropdown->setValue(q->qualityLevel());
  // Set before the mute toggle, whose binding moves the slider to 0 and disables it when a mute is
  // stored. In the reverse order this line would move a muted slider back up to the stored volume.
  if (_volumeSlider)
    _volumeSlider->setValue(prefs->hasKey(keys::VolumeSlider) ? prefs->getFloat(keys::VolumeSlider) : 1.f);
  if (_toggleFPS) _toggleFPS->setIsOn(prefs->getInt(keys::FPSCounter) == 1);
  const int muted = prefs->getInt(keys::MuteCounter);
  // Any other stored value leaves the toggle and the source as the scene has them.
  if (muted == 0 || muted == 1) {
    if (_toggleMute) _toggleMute->setIsOn(muted == 1);
    if (AudioSource* s = audioSource()) s->mute = muted == 1;
  }
  if (_toggleVibrationOff) _toggleVibrationOff->setIsOn(prefs->getInt(keys::VibrationSettings) == 1);
  // Stores an explicit 0 when the key is missing, so PostProcessingManager::Apply has a definite
  // choice to read from then on.
  if (!prefs->hasKey(keys::PostProcessing)) prefs->setInt(keys::PostProcessing, 0);
  if (_togglePostProcessing) _togglePostProcessing->setIsOn(prefs->getInt(keys::PostProcessing) == 1);
}

// Accepts only an index into QualityLevels: with three entries 0 to 2 pass, and 3 is logged and
// ignored. The preference is written last, so a level that the render system refuses is not
// stored.
void QualitySettingsScript::ChangeQualityLevel(int value) {
  if (value < 0 || value >= int(QualityLevels.size()))
    return log::error("QualitySettingsScript: no rendering configuration for quality level " + std::to_string(value));
  QualitySettings* q = QualitySettings::of(world());
  if (!q) return log::error("QualitySettingsScript: no render system");
  std::vector<QualityLevel> levels;
  for (const RenderingConfiguration& c : QualityLevels)
    levels.push_back({c.name, c.resolutionScale, c.shadowMapSize, c.msaa, c.shadowTaps});
  // Installed before the selection below, so the index is applied to this panel's levels and not
  // to a list set earlier.
  q->setLevels(std::move(levels));
  if (!q->setQualityLevel(value)) return;
  if (Preferences* prefs = world().services().prefs) prefs->setInt(keys::QualityLevel, value);
}

// Static and independent of the panel's fields, so it can run where no settings panel exists. It
// selects among the levels the render system already has; without a store, a render system or a
// stored key the level stays as it is.
void QualitySettingsScript::restoreQualityLevel(World& world) {
  Preferences* prefs = world.services().prefs;
  QualitySettings* q = QualitySettings::of(world);
  if (prefs && q && prefs->hasKey(keys::QualityLevel)) q->setQualityLevel(prefs->getInt(keys::QualityLevel));
}

// Reads the state from the toggle itself, so the toggle must already have changed when this is
// called.
void QualitySettingsScript::FPSToggle() {
  Preferences* prefs = world().services().prefs;
  if (!prefs || !_toggleFPS) return log::error("QualitySettingsScript: no preference store or _toggleFPS");
  prefs->setInt(keys::FPSCounter, _toggleFPS->isOn ? 1 : 0);
  for (FPsCounter* c : world().findObjectsOfType<FPsCounter>()) c->Apply();
}

// Unlike the other toggle handlers it only stores the choice and calls no component of the scene.
void QualitySettingsScript::VibrationOffToogle() {
  Preferences* prefs = world().services().prefs;
  if (!prefs || !_toggleVibrationOff)
    return log::error("QualitySettingsScript: no preference store or _toggleVibrationOff");
  prefs->setInt(keys::VibrationSettings, _toggleVibrationOff->isOn ? 1 : 0);
}

void QualitySettingsScript::PostProcessingToggle() {
  Preferences* prefs = world().services().prefs;
  if (!prefs || !_togglePostProcessing)
    return log::error("QualitySettingsScript: no preference store or _togglePostProcessing");
  prefs->setInt(keys::PostProcessing, _togglePostProcessing->isOn ? 1 : 0);
  for (PostProcessingManager* m : world().findObjectsOfType<PostProcessingManager>()) m->Apply();
}

void QualitySettingsScript::MuteToggle() {
  if (!_toggleMute) return log::error("QualitySettingsScript: no _toggleMute");
  setMuted(_toggleMute->isOn);
}

// Carries a mute change through the store, the slider, its handle, the panel's source and finally
// the tagged sources, which read the flag stored at the top. Without a slider it stops before
// storing anything, so the preference and the scene do not drift apart.
void QualitySettingsScript::setMuted(bool muted) {
  Preferences* prefs = world().services().prefs;
  if (!prefs || !_volumeSlider) return log::error("QualitySettingsScript: no preference store or _volumeSlider");
  prefs->setInt(keys::MuteCounter, muted ? 1 : 0);
  if (muted) {
    _volumeSlider->setValue(0);
    _volumeSlider->setInteractable(false);
  } else {
    _volumeSlider->setInteractable(true);
    _volumeSlider->setValue(kUnmutedVolume);
  }
  // After the slider's own tint, which would otherwise paint over it.
  if (_sliderHandle) _sliderHandle->color = muted ? kHandleMuted : kHandleNormal;
  if (AudioSource* s = audioSource()) s->mute = muted;
  for (AudioManagerMute* m : world().findObjectsOfType<AudioManagerMute>()) m->Apply();
}

// Only stores the position; the mixer receives the value through the slider's own binding to the
// MixerController.
void QualitySettingsScript::VolumeSliderActualValue() {
  Preferences* prefs = world().services().prefs;
  if (!prefs || !_volumeSlider) return log::error("QualitySettingsScript: no preference store or _volumeSlider");
  prefs->setFloat(keys::VolumeSlider, _volumeSlider->value);
}

// Prefers the source set in the scene and otherwise takes the one on the surviving sound object.
// That object is reached through a static pointer, so its world is compared first, and an instance
// belonging to another world counts as none. The result can be null, which callers have to test.
AudioSource* QualitySettingsScript::audioSource() {
  if (_audioSource) return _audioSource;
  SoundSourceDontDestroy* s = SoundSourceDontDestroy::Instance();
  return s && &s->world() == &world() ? s->gameObject().getComponent<AudioSource>() : nullptr;
}

}  // namespace cr
