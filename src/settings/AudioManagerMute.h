#pragma once
// Mutes or unmutes the scene's sound objects (tagged "Sound") after "MuteCounter" when the scene
// starts: 0 unmutes them, 1 mutes them, any other value leaves them as they are.
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class AudioSource;

class AudioManagerMute : public Component {
 public:
  void awake() override;
  void start() override { Apply(); }
  // Applies "MuteCounter" to the sources (the settings panel calls it after a change).
  void Apply();

 private:
  // One entry per object tagged "Sound", filled on creation; nullptr where it has no source.
  std::vector<AudioSource*> _audioSources;
};

}  // namespace cr
