/*
 * Keeps the playback state of voices in maps, independent of whether anything is heard. The voice
 * setters look up the voice, return early when it is unknown or the value would not change, store
 * the value and only then call the virtual hook, so a backend is handed the finished state. A clip
 * has to be created before setClip accepts it, and a voice needs a clip before play does anything.
 * update moves the playing voices along by real time and then calls onUpdate.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace cr {

std::string validateClip(const AudioClipData& clip) {
  if (clip.samples.empty()) return "no samples";
  if (clip.sampleRate < 1000 || clip.sampleRate > 192000)
    return "sample rate " + std::to_string(clip.sampleRate) + " outside 1000..192000";
  return "";
}

float clampMasterVolumeDb(float dB) {
  // std::clamp would pass NaN through, since its comparisons with NaN are false.
  if (std::isnan(dB)) return kMasterVolumeMinDb;
  return std::clamp(dB, kMasterVolumeMinDb, kMasterVolumeMaxDb);
}

float decibelsToGain(float dB) {
  dB = clampMasterVolumeDb(dB);
  // The formula alone would give 0.0001 at -80 dB, not true silence. At the top, 20 dB gives a
  // gain of 10.
  if (dB <= kMasterVolumeMinDb) return 0.f;
  return std::pow(10.f, dB / 20.f);
}

float playbackRate(float pitch) {
  if (!std::isfinite(pitch)) return 0.f;
  float rate = std::fabs(pitch);
  // Pitch -2 gives rate 2, 0.005 gives 0 and 12 gives 8.
  if (rate < kMinPlaybackRate) return 0.f;
  return std::min(rate, kMaxPlaybackRate);
}

ClipId AudioDevice::createClip(const AudioClipData& clip) {
  if (std::string why = validateClip(clip); !why.empty()) {
    log::error("Audio: clip \"" + clip.name + "\" cannot be used: " + why);
    return {};
  }
  ClipId id{_nextClip++};
  _clips[id.id] = ClipInfo{clip.name, clip.durationSeconds()};
  onClipCreated(id, clip);
  return id;
}

ClipId AudioDevice::createClipOfLength(const std::string& name, double durationSeconds) {
  // Written as a negation so that NaN is refused too; update relies on a positive length when it
  // wraps loops. onClipCreated is not called here, as there are no samples to pass on.
  if (!(durationSeconds > 0)) {
    log::error("Audio: clip \"" + name + "\" cannot be used: no samples");
    return {};
  }
  ClipId id{_nextClip++};
  _clips[id.id] = ClipInfo{name, durationSeconds};
  return id;
}

std::string AudioDevice::clipName(ClipId clip) const {
  auto it = _clips.find(clip.id);
  return it == _clips.end() ? std::string() : it->second.name;
}

double AudioDevice::clipDurationSeconds(ClipId clip) const {
  auto it = _clips.find(clip.id);
  return it == _clips.end() ? 0.0 : it->second.duration;
}

VoiceState* AudioDevice::find(VoiceId voice) {
  auto it = _voices.find(voice.id);
  return it == _voices.end() ? nullptr : &it->second;
}

const VoiceState* AudioDevice::find(VoiceId voice) const {
  auto it = _voices.find(voice.id);
  return it == _voices.end() ? nullptr : &it->second;
}

VoiceId AudioDevice::createVoice() {
  VoiceId id{_nextVoice++};
  _voices[id.id] = VoiceState{};
  onVoiceCreated(id);
  return id;
}

void AudioDevice::destroyVoice(VoiceId voice) {
  if (!find(voice)) return;
  // The state is erased before the hook runs, so a backend can no longer query this voice from
  // onVoiceDestroyed.
  _voices.erase(voice.id);
  onVoiceDestroyed(voice);
}

void AudioDevice::setClip(VoiceId voice, ClipId clip) {
  VoiceState* v = find(voice);
  if (!v) return;
  if (!_clips.count(clip.id)) clip = {};
  if (v->clip == clip) return;
  v->clip = clip;
  v->playing = false;
  v->time = 0;
  onVoiceChanged(voice, *v);
}

void AudioDevice::setLoop(VoiceId voice, bool loop) {
  VoiceState* v = find(voice);
  if (!v || v->loop == loop) return;
  v->loop = loop;
  onVoiceChanged(voice, *v);
}

void AudioDevice::setPitch(VoiceId voice, float pitch) {
  VoiceState* v = find(voice);
  if (!v || !std::isfinite(pitch) || v->pitch == pitch) return;
  v->pitch = pitch;
  onVoiceChanged(voice, *v);
}

void AudioDevice::setVolume(VoiceId voice, float volume) {
  VoiceState* v = find(voice);
  if (!v || std::isnan(volume)) return;
  volume = std::clamp(volume, 0.f, 1.f);
  if (v->volume == volume) return;
  v->volume = volume;
  onVoiceChanged(voice, *v);
}

void AudioDevice::setMuted(VoiceId voice, bool muted) {
  VoiceState* v = find(voice);
  if (!v || v->muted == muted) return;
  v->muted = muted;
  onVoiceChanged(voice, *v);
}

void AudioDevice::play(VoiceId voice) {
  VoiceState* v = find(voice);
  if (!v || !v->clip.valid()) return;
  v->playing = true;
  v->time = 0;
  ++v->plays;
  onPlay(voice, *v);
}

void AudioDevice::stop(VoiceId voice) {
  VoiceState* v = find(voice);
  if (!v) return;
  const bool was = v->playing;
  v->playing = false;
  v->time = 0;
  // Stopping a voice that is already stopped does not reach the backend.
  if (was) onStop(voice);
}

bool AudioDevice::isPlaying(VoiceId voice) const {
  const VoiceState* v = find(voice);
  return v && v->playing;
}

std::optional<VoiceState> AudioDevice::voiceState(VoiceId voice) const {
  const VoiceState* v = find(voice);
  if (!v) return std::nullopt;
  return *v;
}

std::vector<VoiceId> AudioDevice::voices() const {
  std::vector<VoiceId> ids;
  ids.reserve(_voices.size());
  // The map is sorted by id and ids count upwards, which yields creation order.
  for (const auto& entry : _voices) ids.push_back(VoiceId{entry.first});
  return ids;
}

void AudioDevice::setMasterVolumeDb(float dB) {
  dB = clampMasterVolumeDb(dB);
  // Compared after clamping: 25 dB followed by 30 dB is 20 dB both times, so the hook runs once.
  if (dB == _masterDb) return;
  _masterDb = dB;
  onMasterGainChanged(decibelsToGain(dB));
}

void AudioDevice::update(float realDeltaSeconds) {
  // A negative or non-finite step counts as 0, so positions never run backwards.
  const double dt = std::isfinite(realDeltaSeconds) ? std::max(0.0, double(realDeltaSeconds)) : 0.0;
  for (auto& [id, v] : _voices) {
    if (!v.playing) continue;
    const double length = clipDurationSeconds(v.clip);
    v.time += dt * double(playbackRate(v.pitch));
    if (v.time < length) continue;
    if (v.loop) {
      // Keeps the overshoot, also across several loops in one step: with a 1 s clip, 0.9 s plus
      // 0.25 s continues at 0.15 s.
      v.time = std::fmod(v.time, length);
    } else {
      // Finished by itself: the backend's source ends on its own, no onStop.
      v.playing = false;
      v.time = 0;
    }
  }
  onUpdate();
}

}  // namespace cr
