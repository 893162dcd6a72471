#pragma once
// Sound playback without any scene objects: the engine core wraps voices in audio-source
// components and the master level in the mixer. A voice is one playing sound (a source); a clip
// is the sound data it plays.
//
// The device keeps the whole playback state itself (which clip, loop, pitch, volume, mute,
// playing, position) and advances a playback clock in update(). Backends only mirror that state
// into real output, so the game logic sees exactly the same state with a sound card, without
// one (the OpenAL device degrades to silence) and in headless runs: replays stay deterministic.
//
// Units: volume is a linear gain 0..1, the master level is in decibels (0 dB = unity), pitch is
// a playback-rate factor (1 = as recorded, 2 = an octave up), times are real seconds (sound does
// not follow the game time scale).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cr {

// Mono 16-bit PCM.
struct AudioClipData {
  std::string name;
  int sampleRate = 0;  // samples per second
  std::vector<std::int16_t> samples;

  double durationSeconds() const { return sampleRate > 0 ? double(samples.size()) / double(sampleRate) : 0.0; }
};
// Why a clip cannot be used ("" when it can): no samples, or a sample rate outside 1000..192000.
std::string validateClip(const AudioClipData& clip);

// Handles are plain ids; 0 is "none". Ids are never reused during a run.
struct ClipId {
  std::uint32_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const ClipId&) const = default;
};
struct VoiceId {
  std::uint32_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const VoiceId&) const = default;
};

// The master level of the mixer's "MasterVolume" parameter. At or below the floor it is silence,
// so log10(0) * 30 = minus infinity from the volume slider lands there.
inline constexpr float kMasterVolumeMinDb = -80.f;
inline constexpr float kMasterVolumeMaxDb = 20.f;
// Clamped into [kMasterVolumeMinDb, kMasterVolumeMaxDb]; NaN gives the floor (silence).
float clampMasterVolumeDb(float dB);
// Linear gain of a level after clamping: 0 dB -> 1, -6 dB -> 0.501, the floor -> exactly 0.
float decibelsToGain(float dB);

// The rate a voice actually plays at for a pitch: |pitch| (output cannot run backwards, and a
// looping engine note sounds alike either way), at most kMaxPlaybackRate; below
// kMinPlaybackRate the voice stalls (no sound, position frozen), as a zero pitch does.
inline constexpr float kMinPlaybackRate = 0.01f;
inline constexpr float kMaxPlaybackRate = 8.f;
float playbackRate(float pitch);

struct VoiceState {
  ClipId clip;
  bool loop = false;
  float pitch = 1.f;   // as set (finite); see playbackRate for what is heard
  float volume = 1.f;  // 0..1
  bool muted = false;  // silent but still playing and advancing
  bool playing = false;
  double time = 0;  // seconds into the clip; 0 when stopped
  int plays = 0;    // how many times play() started this voice
};

class AudioDevice {
 public:
  AudioDevice() = default;
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // False when nothing is heard (no sound device, headless); every call still tracks state.
  virtual bool available() const = 0;
  // False for devices that never output anything (headless): they need a clip's length, not its
  // samples. A device that may output later (a sound card that comes back) says true.
  virtual bool outputsSound() const { return true; }

  // An invalid clip (validateClip) logs one line and gives an invalid handle.
  ClipId createClip(const AudioClipData& clip);
  // A clip known by its name and length only, for a device that outputs nothing. A length that is
  // not positive logs one line and gives an invalid handle.
  ClipId createClipOfLength(const std::string& name, double durationSeconds);
  std::string clipName(ClipId clip) const;        // "" for an unknown clip
  double clipDurationSeconds(ClipId clip) const;  // 0 for an unknown clip

  // A new voice has no clip, no loop, pitch 1, volume 1, not muted, stopped.
  VoiceId createVoice();
  void destroyVoice(VoiceId voice);
  // Changing the clip stops the voice (setting the clip it has changes nothing). An unknown or
  // invalid clip leaves the voice without one.
  void setClip(VoiceId voice, ClipId clip);
  void setLoop(VoiceId voice, bool loop);
  void setPitch(VoiceId voice, float pitch);    // non-finite values are ignored
  void setVolume(VoiceId voice, float volume);  // clamped to 0..1; NaN is ignored
  void setMuted(VoiceId voice, bool muted);
  // Starts the clip from its beginning, also when already playing. Without a clip: nothing.
  void play(VoiceId voice);
  void stop(VoiceId voice);
  // A one-shot plays until update() has run its clip's length (scaled by the playback rate).
  bool isPlaying(VoiceId voice) const;
  std::optional<VoiceState> voiceState(VoiceId voice) const;  // nullopt for an unknown voice
  int voiceCount() const { return int(_voices.size()); }
  std::vector<VoiceId> voices() const;  // live voices, oldest first
  // Calls on unknown (or destroyed) voices do nothing.

  // The mixer's "MasterVolume" in decibels, clamped (clampMasterVolumeDb).
  void setMasterVolumeDb(float dB);
  float masterVolumeDb() const { return _masterDb; }
  float masterGain() const { return decibelsToGain(_masterDb); }

  // Once per frame with the real (unscaled) seconds since the last call: advances every playing
  // voice, ends one-shots, wraps loops, and lets the backend do its housekeeping.
  void update(float realDeltaSeconds);

 protected:
  // Backend mirrors, called after the state changed. Defaults do nothing (silence).
  virtual void onClipCreated(ClipId, const AudioClipData&) {}
  virtual void onVoiceCreated(VoiceId) {}
  virtual void onVoiceDestroyed(VoiceId) {}
  // Clip, loop, pitch, volume or mute changed (a clip change has already stopped the voice).
  virtual void onVoiceChanged(VoiceId, const VoiceState&) {}
  virtual void onPlay(VoiceId, const VoiceState&) {}  // start from the beginning
  virtual void onStop(VoiceId) {}
  virtual void onMasterGainChanged(float /*gain*/) {}
  virtual void onUpdate() {}

 private:
  struct ClipInfo {
    std::string name;
    double duration = 0;
  };
  VoiceState* find(VoiceId voice);
  const VoiceState* find(VoiceId voice) const;

  std::map<std::uint32_t, ClipInfo> _clips;
  std::map<std::uint32_t, VoiceState> _voices;
  std::uint32_t _nextClip = 1;
  std::uint32_t _nextVoice = 1;
  float _masterDb = 0.f;
};

}  // namespace cr
