/*
 * Records the clip name of each reported play and lists the clips now playing from the voice
 * states, without any sound output.
 */
#include "platform/headless/SilentAudioDevice.h"

namespace cr {

bool SilentAudioDevice::available() const { return false; }

std::vector<std::string> SilentAudioDevice::playingClips() const {
  std::vector<std::string> names;
  for (VoiceId v : voices())
    if (auto s = voiceState(v); s && s->playing) names.push_back(clipName(s->clip));
  return names;
}

void SilentAudioDevice::onPlay(VoiceId, const VoiceState& state) { _played.push_back(clipName(state.clip)); }

}  // namespace cr
