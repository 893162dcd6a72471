#include "vehicle/EnigneCarAudio.h"

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace cr {

namespace {
constexpr float kApproachPerFrame = 0.01f;
}

void EnigneCarAudio::start() {
  _rb = gameObject().getComponent<Rigidbody>();
  _engineSound = gameObject().getComponent<AudioSource>();
  // Found once here; the per-frame step then does nothing while a part is missing.
  if (!_rb) log::error("EnigneCarAudio: no rigid body on '" + gameObject().name() + "'");
  else if (!_engineSound) log::error("EnigneCarAudio: no audio source on '" + gameObject().name() + "'");
}

float EnigneCarAudio::targetPitch(float speed) {
  // A gear length of 0 would divide by zero; the note then stays at the bottom of the first gear.
  _temp1 = _gearLength != 0 ? speed / float(_gearLength) : 0.f;
  _temp2 = std::trunc(_temp1);
  return (_temp1 - _temp2) * _pithRange + _pithBoost;
}

void EnigneCarAudio::update() {
  if (!_rb || !_engineSound) return;  // logged once where it started
  const float target = targetPitch(_rb->velocity().length());
  _engineSound->pitch += (target - _engineSound->pitch) * kApproachPerFrame;
}

}  // namespace cr
