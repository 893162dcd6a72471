/*
 * Mirrors voices and clips into OpenAL sources and buffers, found by voice and clip id. The
 * on...() hooks receive each change, and apply() writes a voice's whole state to its source. When
 * no device opens, sources run out or the device is unplugged, the hooks find no context or no
 * source and return, so the game goes on without that sound. shutDown() releases everything for
 * both the destructor and a disconnect.
 */
#include "platform/openal/OpenAlAudioDevice.h"

#include <AL/alext.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace cr {

OpenAlAudioDevice::OpenAlAudioDevice(const std::string& deviceName) {
  // A null name asks OpenAL for the default device.
  _device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!_device) {
    log::warning(deviceName.empty() ? std::string("Audio: no sound device could be opened; sound is off")
                                    : "Audio: sound device \"" + deviceName + "\" could not be opened; sound is off");
    return;
  }
  _context = alcCreateContext(_device, nullptr);
  if (!_context || alcMakeContextCurrent(_context) != ALC_TRUE) {
    log::warning("Audio: the sound device could not be started; sound is off");
    // Both pointers end up null on failure, so the other methods can test _context alone to know
    // whether sound is on.
    if (_context) alcDestroyContext(_context);
    _context = nullptr;
    alcCloseDevice(_device);
    _device = nullptr;
    return;
  }
  // Asked once here, because ALC_CONNECTED may be queried only where the extension exists.
  _detectsDisconnect = alcIsExtensionPresent(_device, "ALC_EXT_disconnect") == ALC_TRUE;
  alListenerf(AL_GAIN, masterGain());
  alGetError();  // start with a clean error state
}

OpenAlAudioDevice::~OpenAlAudioDevice() { shutDown(); }

// The order matters: OpenAL refuses to delete a buffer still attached to a source, and both must
// go while their context is current. The context is then released before it is destroyed, and the
// device is closed last. Clearing the pointers and maps makes a second call do nothing, as when
// the destructor runs after a disconnect.
void OpenAlAudioDevice::shutDown() {
  if (_context) {
    for (auto& [voice, src] : _sources) {
      alSourceStop(src.id);
      alDeleteSources(1, &src.id);
    }
    for (auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer);
    if (alcGetCurrentContext() == _context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
  }
  if (_device) alcCloseDevice(_device);
  _sources.clear();
  _buffers.clear();
  _context = nullptr;
  _device = nullptr;
}

std::string OpenAlAudioDevice::outputName() const {
  if (!_device) return "";
  const ALCchar* name = alcGetString(_device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

bool OpenAlAudioDevice::sourcePlaying(VoiceId voice) const {
  auto it = _sources.find(voice.id);
  if (!_context || it == _sources.end()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(it->second.id, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

OpenAlAudioDevice::Source* OpenAlAudioDevice::source(VoiceId voice) {
  if (!_context) return nullptr;
  auto it = _sources.find(voice.id);
  return it == _sources.end() ? nullptr : &it->second;
}

void OpenAlAudioDevice::onClipCreated(ClipId clip, const AudioClipData& data) {
  if (!_context) return;
  // OpenAL keeps an error until it is read, so an old one would otherwise be blamed on this
  // buffer.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() == AL_NO_ERROR) {
    // The size is in bytes, so 100 samples pass 200. OpenAL copies the samples, and the clip data
    // need not outlive the call.
    alBufferData(buffer, AL_FORMAT_MONO16, data.samples.data(), ALsizei(data.samples.size() * sizeof(std::int16_t)),
                 ALsizei(data.sampleRate));
    if (alGetError() == AL_NO_ERROR) {
      _buffers[clip.id] = buffer;
      return;
    }
    alDeleteBuffers(1, &buffer);
  }
  log::error("Audio: clip \"" + data.name + "\" could not be loaded into OpenAL; it plays silent");
}

void OpenAlAudioDevice::onVoiceCreated(VoiceId voice) {
  if (!_context) return;
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) {
    // The voice still works as state; it is just not heard.
    if (!_sourceShortageLogged) log::warning("Audio: out of OpenAL sources; further sounds are silent");
    _sourceShortageLogged = true;
    return;
  }
  // The source sits at the listener with no distance falloff, so loudness depends on the voice's
  // volume and the master gain alone.
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(id, AL_POSITION, 0.f, 0.f, 0.f);
  alSourcef(id, AL_ROLLOFF_FACTOR, 0.f);
  Source& src = _sources[voice.id];
  src.id = id;
  apply(src, VoiceState{});
}

void OpenAlAudioDevice::onVoiceDestroyed(VoiceId voice) {
  Source* src = source(voice);
  if (!src) return;
  alSourceStop(src->id);
  alDeleteSources(1, &src->id);
  _sources.erase(voice.id);
}

void OpenAlAudioDevice::apply(Source& src, const VoiceState& state) {
  // The buffer is touched only when the clip changes, so a new volume or pitch does not interrupt
  // the sound. A clip without a buffer attaches 0, which means none.
  if (!(src.attached == state.clip)) {
    // A buffer can only be swapped on a source that is not playing.
    alSourceStop(src.id);
    auto it = _buffers.find(state.clip.id);
    alSourcei(src.id, AL_BUFFER, it == _buffers.end() ? 0 : ALint(it->second));
    src.attached = state.clip;
  }
  const float rate = playbackRate(state.pitch);
  // OpenAL cannot play at rate 0: a stalled voice crawls at the slowest rate, unheard.
  alSourcef(src.id, AL_PITCH, std::max(rate, kMinPlaybackRate));
  // Muting sets the gain to 0 instead of stopping the source, so the sound keeps its place and is
  // heard further on when unmuted.
  alSourcef(src.id, AL_GAIN, state.muted || rate == 0.f ? 0.f : state.volume);
  alSourcei(src.id, AL_LOOPING, state.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioDevice::onVoiceChanged(VoiceId voice, const VoiceState& state) {
  if (Source* src = source(voice)) apply(*src, state);
}

void OpenAlAudioDevice::onPlay(VoiceId voice, const VoiceState& state) {
  Source* src = source(voice);
  if (!src) return;
  apply(*src, state);
  // There is nothing to play for a clip that failed to load; apply() has already stopped the
  // source if it held another clip.
  if (!_buffers.count(state.clip.id)) return;
  alSourceStop(src->id);  // from a stopped source, play starts at the beginning
  alSourcePlay(src->id);
}

void OpenAlAudioDevice::onStop(VoiceId voice) {
  if (Source* src = source(voice)) alSourceStop(src->id);
}

void OpenAlAudioDevice::onMasterGainChanged(float gain) {
  // The listener's gain scales all sources at once, so no voice needs updating.
  if (_context) alListenerf(AL_GAIN, gain);
}

void OpenAlAudioDevice::onUpdate() {
  if (!_context || !_detectsDisconnect) return;
  ALCint connected = ALC_TRUE;
  alcGetIntegerv(_device, ALC_CONNECTED, 1, &connected);
  // After shutDown() the null context ends later calls early, so the warning is logged once.
  if (connected) return;
  log::warning("Audio: the sound device was disconnected; sound is off");
  shutDown();
}

}  // namespace cr
