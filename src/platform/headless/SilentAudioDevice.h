#pragma once
// The audio device of headless runs and tests: no output at all, but the full playback state
// (clips, voices, pitch, volume, mute, playing, position, master level) is kept and advanced by
// update() exactly as with a sound card, so tests can read what the game asked to hear.
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace cr {

class SilentAudioDevice final : public AudioDevice {
 public:
  bool available() const override;
  bool outputsSound() const override { return false; }

  // The clip name of every play() that started a voice, oldest first (survives the voice).
  const std::vector<std::string>& playedClips() const { return _played; }
  // Names of the clips of the voices playing now, in voice creation order.
  std::vector<std::string> playingClips() const;

 protected:
  void onPlay(VoiceId voice, const VoiceState& state) override;

 private:
  std::vector<std::string> _played;
};

}  // namespace cr
