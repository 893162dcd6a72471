// Registration of the audio module's scene components.
#include "platform/audio/Audio.h"
#include "platform/core/Registry.h"

namespace cr {

// Makes AudioSource known to the component registry under the name "AudioSource", binding its
// public data fields plus Play and Stop by name; PlayOneShot is not bound here.
void registerAudioComponents(ComponentRegistry& r) {
  r.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("pitch", &AudioSource::pitch)
      .field("volume", &AudioSource::volume)
      .field("mute", &AudioSource::mute)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop);
}

}  // namespace cr
