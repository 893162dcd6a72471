#pragma once
// The other engine note a car may carry (on the object with the rigid body and the audio source):
// a simulated gear box. The speed is cut into spans of _gearLength m/s; the pitch rises from
// _pithBoost by _pithRange across each span and drops back at the next, approached by 1 % of the
// gap each frame so the change of gear is a quick glide, not a jump.
#include "platform/core/Component.h"

namespace cr {

class AudioSource;
class Rigidbody;

class EnigneCarAudio : public Component {
 public:
  int _gearLength = 0;   // m/s of speed per simulated gear
  float _pithBoost = 0;  // pitch at the bottom of each gear
  float _pithRange = 0;  // pitch rise across one gear
  float _temp1 = 0;      // speed / _gearLength
  float _temp2 = 0;      // _temp1 truncated toward zero: the gear number
  Rigidbody* _rb = nullptr;

  // The pitch the note moves toward at this speed (m/s); also fills _temp1 and _temp2.
  float targetPitch(float speed);

  void start() override;
  void update() override;

 private:
  AudioSource* _engineSound = nullptr;
};

}  // namespace cr
