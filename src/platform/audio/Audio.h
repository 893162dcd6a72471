#pragma once
// Sound as scene code sees it: clips (assets), audio sources (components), the one mixer (an
// asset with the exposed "MasterVolume" parameter) and the AudioSystem that plays them on the
// world's AudioDevice.
//
// Content:
//   sound assets (kind "sound"): content/sounds/NAME.wav when that file exists, else one of the
//     sounds the game synthesises ("EngineLoop", "CoinChime", "Click", "Thud", "Fanfare"). Any other
//     name is no sound at all, so a scene referring to it fails to load and names it. A WAV file
//     that exists but cannot be read logs one line naming it and plays as silence.
//   the mixer (kind "mixer"): one, named "MainMixer".
//
// Scene fields of "AudioSource": "clip" (sound name), "loop", "pitch", "volume", "mute",
// "playOnAwake".
//
// Timing: sound runs on real time, not game time; a paused game (time scale 0) still hears its
// sounds end. The playback state lives in the device, so it is the same with or without a sound
// card and in headless runs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace cr {

class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "sound";
  // The samples; read them through samples(): a clip the game synthesises is made there on first
  // use, so a run whose device outputs nothing (headless) never spends the time.
  mutable AudioClipData data;

  const AudioClipData& samples() const;
  bool samplesPending() const { return bool(_make); }
  double length() const { return _make ? _pendingLength : data.durationSeconds(); }  // seconds at pitch 1
  // data is made by make() on the first samples(); lengthSeconds is the length it will have.
  void makeOnFirstUse(double lengthSeconds, std::function<AudioClipData()> make);

 private:
  mutable std::function<AudioClipData()> _make;
  double _pendingLength = 0;
};

// The one mixer. Exposed parameters are decibels; "MasterVolume" (0 dB by default) is the level of
// every sound the game makes, clamped to -80..20 dB where -80 dB (and minus infinity, which the
// volume slider's log10(0) gives) is silence.
class AudioMixer : public Asset {
 public:
  static constexpr const char* kAssetKind = "mixer";
  static constexpr const char* kMainMixerName = "MainMixer";
  static constexpr const char* kMasterVolume = "MasterVolume";

  // False (and one log line) for a name the mixer does not expose; the value is clamped.
  bool SetFloat(const std::string& name, float value);
  // False (and one log line) for a name the mixer does not expose; `value` is then unchanged.
  bool GetFloat(const std::string& name, float& value) const;
  float masterVolumeDb() const { return _masterVolumeDb; }

 private:
  float _masterVolumeDb = 0;
};

class AudioSystem;

// A sound emitter on a scene object. It plays only while it is enabled on an active object:
// becoming inactive (hidden, disabled, destroyed, unloaded) stops it and releases its voices, and
// becoming active again starts the clip once more when playOnAwake is set. Field changes (pitch,
// volume, mute, loop, clip) are heard at the end of the frame they are made in; assigning another
// clip stops the source, as a new clip starts from its beginning only on Play().
class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;
  bool loop = false;
  float pitch = 1;          // playback-rate factor; 2 is an octave up; the sign is ignored
  float volume = 1;         // linear gain 0..1
  bool mute = false;        // silent, but keeps playing and advancing
  bool playOnAwake = true;  // plays `clip` each time the source becomes active

  // Starts `clip` from its beginning (also when it is already playing). On an inactive source:
  // one warning line and nothing.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Plays `oneShot` once on top of whatever the source plays, at volume × volumeScale and the
  // source's pitch and mute, without interrupting it. At most kMaxOneShots at a time per source;
  // a further one replaces the oldest. A null clip or an inactive source: one line and nothing.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
  // The clip or a one-shot is playing (a muted source plays too).
  bool isPlaying() const;
  // Seconds into the clip (0 when stopped).
  float time() const;
  // Successful Play() and PlayOneShot() calls since creation; counted also in a world without an
  // AudioSystem, so game tests can tell that a sound was asked for.
  int playCount() const { return _playCount; }

  static constexpr int kMaxOneShots = 8;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    VoiceId voice;
    float volumeScale = 1;
  };
  AudioSystem* _system = nullptr;  // set while enabled in a world with an AudioSystem
  VoiceId _voice;
  std::vector<OneShot> _oneShots;
  int _playCount = 0;
};

// Owns the world's audio device: gives enabled sources their voices, copies their fields into the
// device at the end of each frame, applies the mixer's master level and advances playback by the
// frame's real seconds. Add one per world (the Game does); without one, sources are silent.
class AudioSystem final : public WorldSystem {
 public:
  // A null device gives one that keeps the playback state and outputs nothing.
  explicit AudioSystem(std::unique_ptr<AudioDevice> device);
  ~AudioSystem() override;

  AudioDevice& device() { return *_device; }
  const AudioDevice& device() const { return *_device; }
  // The mixer whose "MasterVolume" the device follows. Taken from the world's asset store
  // ("MainMixer") on the first frame unless set; nullptr keeps 0 dB.
  void setMixer(AudioMixer* mixer) {
    _mixer = mixer;
    _mixerLooked = true;
  }
  AudioMixer* mixer() const { return _mixer; }
  // The device clip of a clip asset, created on first use (invalid for unusable clip data).
  ClipId clipOf(const AudioClip* clip);
  // Enabled sources, in the order they were enabled.
  const std::vector<AudioSource*>& sources() const { return _sources; }

  void afterLateUpdate(World& world) override;

 private:
  friend class AudioSource;
  void attach(AudioSource& s);
  void detach(AudioSource& s);
  void sync(AudioSource& s);
  void releaseOneShots(AudioSource& s, bool finishedOnly);

  std::unique_ptr<AudioDevice> _device;
  std::vector<AudioSource*> _sources;
  std::map<const AudioClip*, ClipId> _clips;
  AudioMixer* _mixer = nullptr;
  bool _mixerLooked = false;
};

// Loaders of the "sound" and "mixer" asset kinds.
std::unique_ptr<Asset> loadAudioClip(AssetStore& store, const std::string& name);
std::unique_ptr<Asset> loadAudioMixer(AssetStore& store, const std::string& name);
void registerAudioAssetLoaders(AssetStore& store);

// Reads a RIFF/WAVE file (PCM 8, 16, 24 or 32 bit, or 32-bit float; any channel count, mixed
// down to mono). False with the reason when it is not one.
bool decodeWav(const std::string& bytes, AudioClipData& out, std::string& error);

}  // namespace cr
