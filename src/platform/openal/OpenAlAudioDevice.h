#pragma once
// Sound output through OpenAL Soft. Voices are OpenAL sources heard without position (relative
// to the listener, no distance roll-off); clips are buffers uploaded once; the master level is
// the listener gain.
//
// When no output device can be opened (no sound card, headless CI), or the device goes away
// while running, it logs one line and carries on silent: available() is false and the playback
// state is still tracked, so the game behaves the same with and without sound.
//
// OpenAL has one current context per process: keep one OpenAlAudioDevice alive at a time.
#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace cr {

class OpenAlAudioDevice final : public AudioDevice {
 public:
  // deviceName "" opens the system's default output.
  explicit OpenAlAudioDevice(const std::string& deviceName = {});
  ~OpenAlAudioDevice() override;

  bool available() const override { return _context != nullptr; }
  // The opened output's name; "" when silent.
  std::string outputName() const;
  // Whether the voice's OpenAL source is playing now (false when silent). For checks and tests;
  // game logic reads isPlaying().
  bool sourcePlaying(VoiceId voice) const;

 protected:
  void onClipCreated(ClipId clip, const AudioClipData& data) override;
  void onVoiceCreated(VoiceId voice) override;
  void onVoiceDestroyed(VoiceId voice) override;
  void onVoiceChanged(VoiceId voice, const VoiceState& state) override;
  void onPlay(VoiceId voice, const VoiceState& state) override;
  void onStop(VoiceId voice) override;
  void onMasterGainChanged(float gain) override;
  void onUpdate() override;

 private:
  struct Source {
    ALuint id = 0;
    ClipId attached;  // the clip whose buffer is on the source
  };
  Source* source(VoiceId voice);
  void apply(Source& src, const VoiceState& state);
  void shutDown();

  ALCdevice* _device = nullptr;
  ALCcontext* _context = nullptr;
  bool _detectsDisconnect = false;
  bool _sourceShortageLogged = false;
  std::map<std::uint32_t, ALuint> _buffers;  // by clip id
  std::map<std::uint32_t, Source> _sources;  // by voice id
};

}  // namespace cr
