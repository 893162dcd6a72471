/*
 * Connects audio sources in a scene to the voices of an AudioDevice, and loads the clips they
 * play. An enabled source is attached to the world's AudioSystem, which gives it a voice;
 * afterLateUpdate then copies the fields of attached sources to the device once a frame, advances
 * playback and drops finished one-shots. Clips reach the device through clipOf, which keeps one
 * device handle per clip asset. The loaders take a WAV file first and a synthesised sound second,
 * leaving the synthesis until the samples are first read. A source holds a system pointer only
 * while attached, so the playback methods check it before touching the device.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/internal/AudioSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace cr {

// ---- AudioMixer ---------------------------------------------------------------------------------

bool AudioMixer::SetFloat(const std::string& name, float value) {
  if (name != kMasterVolume) {
    log::error("AudioMixer '" + this->name + "' has no exposed parameter '" + name + "'");
    return false;
  }
  _masterVolumeDb = clampMasterVolumeDb(value);
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
  if (name != kMasterVolume) {
    log::error("AudioMixer '" + this->name + "' has no exposed parameter '" + name + "'");
    return false;
  }
  // This is the clamped level, not the number passed in: after SetFloat with 25 it reads 20.
  value = _masterVolumeDb;
  return true;
}

// ---- AudioSource --------------------------------------------------------------------------------

void AudioSource::onEnable() {
  _system = world().system<AudioSystem>();
  // Attaching has to come before Play(), which needs the voice created here. In a world without an
  // AudioSystem, Play() only counts the call.
  if (_system) _system->attach(*this);
  if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() {
  if (_system) _system->detach(*this);
}

void AudioSource::onDestroy() {
  // After onDisable this does nothing, because detach has already cleared _system.
  if (_system) _system->detach(*this);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    log::warning("Can not play a disabled audio source on '" + gameObject().name() + "'");
    return;
  }
  if (!clip) return;
  // Counted before the system check, so the request shows in playCount() even when there is no
  // device to play it.
  ++_playCount;
  if (!_system) return;
  // The device starts whatever clip the voice holds, so a clip or pitch assigned earlier in this
  // frame must be copied over first.
  _system->sync(*this);
  _system->device().play(_voice);
}

void AudioSource::Stop() {
  if (!_system) return;
  _system->device().stop(_voice);
  _system->releaseOneShots(*this, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    log::error("PlayOneShot was called with a null audio clip on '" + gameObject().name() + "'");
    return;
  }
  if (!isActiveAndEnabled()) {
    log::warning("Can not play a disabled audio source on '" + gameObject().name() + "'");
    return;
  }
  ++_playCount;
  if (!_system) return;
  AudioDevice& d = _system->device();
  if (int(_oneShots.size()) >= kMaxOneShots) {
    // New shots are appended, so the front is the oldest. With eight held, a ninth call destroys
    // that voice before creating its own.
    d.destroyVoice(_oneShots.front().voice);
    _oneShots.erase(_oneShots.begin());
  }
  OneShot shot{d.createVoice(), volumeScale};
  d.setClip(shot.voice, _system->clipOf(oneShot));
  d.setPitch(shot.voice, pitch);
  // With volume 0.5 and volumeScale 0.5 the shot plays at 0.25. The scale stays in the OneShot so
  // that sync can redo this product when the source's volume changes.
  d.setVolume(shot.voice, volume * volumeScale);
  d.setMuted(shot.voice, mute);
  d.play(shot.voice);
  _oneShots.push_back(shot);
}

bool AudioSource::isPlaying() const {
  if (!_system) return false;
  const AudioDevice& d = _system->device();
  if (d.isPlaying(_voice)) return true;
  return std::any_of(_oneShots.begin(), _oneShots.end(), [&](const OneShot& s) { return d.isPlaying(s.voice); });
}

float AudioSource::time() const {
  if (!_system) return 0;
  auto state = _system->device().voiceState(_voice);
  return state ? float(state->time) : 0.f;
}

// ---- AudioClip ----------------------------------------------------------------------------------

const AudioClipData& AudioClip::samples() const {
  if (_make) {
    // Taking the maker out and clearing it makes this a one-time step. From then on
    // samplesPending() is false and length() is computed from data instead of the promised length.
    // A moved-from std::function has an unspecified state, hence the explicit nullptr.
    auto make = std::move(_make);
    _make = nullptr;
    data = make();
  }
  return data;
}

void AudioClip::makeOnFirstUse(double lengthSeconds, std::function<AudioClipData()> make) {
  _pendingLength = lengthSeconds;
  _make = std::move(make);
}

// ---- AudioSystem --------------------------------------------------------------------------------

namespace {
// Stands in for a missing device: tracks the playback state, outputs nothing.
class NoOutputDevice final : public AudioDevice {
 public:
  bool available() const override { return false; }
  bool outputsSound() const override { return false; }
};
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : _device(std::move(device)) {
  // Keeps _device non-null, which device() and the methods below rely on when they dereference it.
  if (!_device) _device = std::make_unique<NoOutputDevice>();
}

AudioSystem::~AudioSystem() {
  // Sources outliving the system (a test tearing down in another order) become silent ones.
  for (AudioSource* s : _sources) {
    // With the pointer cleared, a later onDisable or onDestroy skips detach and does not reach the
    // destroyed system. The voices need no separate release, as the system owns the device.
    s->_system = nullptr;
    s->_voice = {};
    s->_oneShots.clear();
  }
}

ClipId AudioSystem::clipOf(const AudioClip* clip) {
  if (!clip) return {};
  auto it = _clips.find(clip);
  // An invalid handle is cached too, so unusable data is not tried again each frame. Samples
  // changed after the first use are not picked up.
  if (it != _clips.end()) return it->second;
  ClipId id;
  if (clip->samplesPending() && !_device->outputsSound()) {
    // Nothing is heard: the device needs the clip's name and length, not its samples.
    id = _device->createClipOfLength(clip->name, clip->length());
  } else {
    // A copy, so that filling in a missing name leaves the asset as it was.
    AudioClipData named = clip->samples();
    if (named.name.empty()) named.name = clip->name;
    id = _device->createClip(named);  // logs once when the data cannot be used
  }
  _clips[clip] = id;
  return id;
}

void AudioSystem::attach(AudioSource& s) {
  // A second attach would otherwise replace the voice handle and leave the first voice behind in
  // the device.
  if (std::find(_sources.begin(), _sources.end(), &s) != _sources.end()) return;
  _sources.push_back(&s);
  s._voice = _device->createVoice();
  sync(s);
}

void AudioSystem::detach(AudioSource& s) {
  auto it = std::find(_sources.begin(), _sources.end(), &s);
  if (it == _sources.end()) return;
  _sources.erase(it);
  _device->destroyVoice(s._voice);
  s._voice = {};
  releaseOneShots(s, false);
  // Cleared last; a source that is no longer in the list returns above without being changed.
  s._system = nullptr;
}

void AudioSystem::sync(AudioSource& s) {
  AudioDevice& d = *_device;
  // Running this every frame is harmless to playback: setting the clip a voice already has changes
  // nothing, while a different one stops it.
  d.setClip(s._voice, clipOf(s.clip));
  d.setLoop(s._voice, s.loop);
  d.setPitch(s._voice, s.pitch);
  d.setVolume(s._voice, s.volume);
  d.setMuted(s._voice, s.mute);
  // One-shots follow pitch, volume and mute only. They keep the clip they were started with and do
  // not take on the source's loop flag.
  for (const auto& shot : s._oneShots) {
    d.setPitch(shot.voice, s.pitch);
    d.setVolume(shot.voice, s.volume * shot.volumeScale);
    d.setMuted(shot.voice, s.mute);
  }
}

void AudioSystem::releaseOneShots(AudioSource& s, bool finishedOnly) {
  auto& shots = s._oneShots;
  // With finishedOnly set, shots still playing are kept; otherwise all go. Destroying the voice
  // inside the predicate works because remove_if applies it exactly once to each element.
  shots.erase(std::remove_if(shots.begin(), shots.end(),
                             [&](const AudioSource::OneShot& shot) {
                               if (finishedOnly && _device->isPlaying(shot.voice)) return false;
                               _device->destroyVoice(shot.voice);
                               return true;
                             }),
              shots.end());
}

void AudioSystem::afterLateUpdate(World& world) {
  if (!_mixerLooked) {
    // Set even when the world has no asset store, so the lookup happens once. setMixer sets the
    // same flag, which keeps this from overriding its choice.
    _mixerLooked = true;
    if (world.assets()) _mixer = world.assets()->get<AudioMixer>(AudioMixer::kMainMixerName);
  }
  if (_mixer) _device->setMasterVolumeDb(_mixer->masterVolumeDb());
  // The order matters: fields are copied first so this frame's changes apply to the update, and
  // one-shots are released after it because update() is what ends them.
  for (AudioSource* s : _sources) sync(*s);
  _device->update(world.time().unscaledDeltaTime);
  for (AudioSource* s : _sources) releaseOneShots(*s, true);
}

// ---- loaders ------------------------------------------------------------------------------------

namespace {

// Asset names become file names: letters, digits, '_', '-', '.', ' ' and no "..", so a name can
// never reach outside content/sounds/.
bool plainFileName(const std::string& name) {
  // Dots are allowed singly, so "a.b" passes and "a..b" does not. Slashes fail the character test
  // below, as do the bytes of non-ASCII letters.
  if (name.empty() || name.find("..") != std::string::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ' ';
  });
}

// What an unreadable sound file plays: a tenth of a second of silence.
AudioClipData silentStandIn(const std::string& name) {
  AudioClipData d;
  d.name = name;
  d.sampleRate = kSynthSampleRate;
  // The samples must not be empty, since validateClip refuses a clip without any.
  d.samples.assign(kSynthSampleRate / 10, 0);
  return d;
}

constexpr std::size_t kMaxSoundFileBytes = 64u << 20;

uint32_t le32(const unsigned char* p) {
  // Built byte by byte, so neither the host's byte order nor alignment matters: 44 AC 00 00 (hex)
  // gives 44100.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

// Walks the chunks, remembering the format and data wherever they come, then converts each frame
// to one mono sample. The clip's name is left to the caller, and out may already be overwritten
// when the final validation fails.
bool decodeWav(const std::string& bytes, AudioClipData& out, std::string& error) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  int format = -1, channels = 0, bits = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  // The condition guarantees a whole 8-byte chunk header, and with it body <= n, so n - body below
  // cannot wrap around.
  for (std::size_t pos = 12; pos + 8 <= n;) {
    const unsigned char* chunk = b + pos;
    const std::size_t size = le32(chunk + 4);
    const std::size_t body = pos + 8;
    const std::size_t avail = std::min(size, n - body);  // a truncated last chunk keeps what is there
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (avail < 16) {
        error = "format chunk too short";
        return false;
      }
      format = le16(b + body);
      channels = le16(b + body + 2);
      rate = le32(b + body + 4);
      bits = le16(b + body + 14);
      if (format == 0xFFFE && avail >= 26) format = le16(b + body + 24);  // extensible: sub-format
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = b + body;
      dataSize = avail;
    }
    // A chunk at 12 with size 5 has its body at 20 and the next chunk at 26, one padding byte
    // later.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
    if (pos < body) break;           // size overflow
  }
  // A format read from the file is 0..65535, so a negative one means no format chunk was found.
  if (format < 0) return error = "no format chunk", false;
  if (!data) return error = "no data chunk", false;
  if (channels < 1) return error = "no channels", false;
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == 3 && bits == 32;
  if (!pcm && !flt)
    return error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits",
           false;
  const std::size_t frameBytes = std::size_t(channels) * std::size_t(bits / 8);
  // The checks above rule out a zero divisor. For 16-bit stereo a frame is 4 bytes, so 10 data
  // bytes give 2 frames and the last 2 bytes are dropped.
  const std::size_t frames = dataSize / frameBytes;
  if (frames == 0) return error = "no samples", false;

  auto sampleAt = [&](const unsigned char* p) -> double {  // -1..1
    switch (bits) {
      // 8-bit samples are unsigned with silence at 128, unlike the signed wider formats: 0 becomes
      // -1.0.
      case 8: return (double(p[0]) - 128.0) / 128.0;
      case 16: return double(int16_t(le16(p))) / 32768.0;
      case 24: {
        // The three bytes go into the top of the word so that shifting back down extends the sign:
        // 00 00 80 (hex) becomes -8388608, which is -1.0.
        int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        return double(v) / 8388608.0;
      }
      default: {
        uint32_t u = le32(p);
        if (flt) {
          float f;
          std::memcpy(&f, &u, 4);
          // A NaN or infinity counts as silence, so it cannot spoil the sum over the channels.
          return std::isfinite(f) ? double(f) : 0.0;
        }
        return double(int32_t(u)) / 2147483648.0;
      }
    }
  };
  // Capped so that a huge rate cannot turn negative as an int; validateClip still refuses it as
  // above 192000.
  out.sampleRate = int(std::min<uint32_t>(rate, 1u << 30));
  out.samples.resize(frames);
  const std::size_t step = std::size_t(bits / 8);
  for (std::size_t f = 0; f < frames; ++f) {
    double sum = 0;
    for (int c = 0; c < channels; ++c) sum += sampleAt(data + f * frameBytes + std::size_t(c) * step);
    // Channels are averaged: 1.0 and 0.0 give 0.5, stored as 16384. Float samples may lie outside
    // -1..1, so the clamp keeps the result within 16 bits.
    const double mono = std::clamp(sum / channels, -1.0, 1.0);
    out.samples[f] = int16_t(std::lround(mono * 32767.0));
  }
  if (std::string why = validateClip(out); !why.empty()) return error = why, false;
  return true;
}

std::unique_ptr<Asset> loadAudioClip(AssetStore& store, const std::string& name) {
  if (!plainFileName(name)) {
    log::error("Sound name '" + name + "' is not a plain file name");
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>();
  const std::string path = store.contentDir() + "/sounds/" + name + ".wav";
  // An existing file wins over a synthesised sound of the same name, even when it cannot be
  // decoded.
  if (pathExists(path)) {
    std::string why;
    auto bytes = readFile(path, kMaxSoundFileBytes, &why);
    AudioClipData decoded;
    if (bytes && decodeWav(*bytes, decoded, why)) {
      clip->data = std::move(decoded);
      clip->data.name = name;
    } else {
      log::error("Sound '" + name + "' (" + path + ") could not be read: " + why + "; it plays as silence");
      clip->data = silentStandIn(name);
    }
    return clip;
  }
  for (const SynthesisedSound& e : synthesisedSounds())
    if (name == e.name) {
      // Taken from the rounded sample count rather than e.seconds, so the length reported before
      // synthesis matches the samples made later.
      const double length = double(synthSampleCount(kSynthSampleRate, e.seconds)) / kSynthSampleRate;
      clip->makeOnFirstUse(length, [make = e.make, name] {
        AudioClipData d = make(kSynthSampleRate);
        // Replaces the generator's own label: the sound asked for as "Click" comes back named
        // "UiClick".
        d.name = name;
        return d;
      });
      return clip;
    }
  return nullptr;
}

std::unique_ptr<Asset> loadAudioMixer(AssetStore&, const std::string& name) {
  // Any other name gives null, so there is no second mixer to load.
  if (name != AudioMixer::kMainMixerName) return nullptr;
  return std::make_unique<AudioMixer>();
}

void registerAudioAssetLoaders(AssetStore& store) {
  store.setLoader(AudioClip::kAssetKind, loadAudioClip);
  store.setLoader(AudioMixer::kAssetKind, loadAudioMixer);
}

}  // namespace cr
