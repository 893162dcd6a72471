/*
 * Start looks up the car's parts once; each frame then nudges or sets the audio source's pitch and
 * volume from the pedal and the speed. The source itself holds the running values, so every glide
 * continues from where the last frame left it.
 */
#include "vehicle/CarEngineSound.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "vehicle/CarController.h"

namespace cr {

namespace {
constexpr float kDefaultPitchDivide = 5.f;
constexpr float kHeldFallStep = 0.005f;      // pitch and volume per frame below _minSpeed
constexpr float kReleasedPitchStep = 0.01f;  // pitch per frame with the pedal released
constexpr float kReleasedVolumeStep = 0.005f;
}  // namespace

void CarEngineSound::start() {
  _rb = gameObject().getComponentInParent<Rigidbody>();
  _engineSound = gameObject().getComponentInChildren<AudioSource>();
  _carController = gameObject().getComponentInParent<CarController>();
  if (CarPitchDivide == 0) CarPitchDivide = kDefaultPitchDivide;
  // Found once here; the per-frame step then does nothing while a part is missing.
  if (!_rb) log::error("CarEngineSound: no rigid body on '" + gameObject().name() + "' or its parents");
  else if (!_engineSound) log::error("CarEngineSound: no audio source on '" + gameObject().name() + "' or below");
  else if (!_carController)
    log::error("CarEngineSound: no CarController on '" + gameObject().name() + "' or its parents");
}

void CarEngineSound::update() {
  if (!_rb || !_engineSound || !_carController) return;  // logged once where it started
  _actualSpeed = _rb->velocity().length();
  _carPitch = _actualSpeed / CarPitchDivide;
  AudioSource& s = *_engineSound;
  const float pedal = _carController->Acceleration;
  if (pedal == 1 || pedal == -1) {
    // The limits are tested before the subtraction, so pitch and volume can each end up to one
    // step below their minimum.
    if (_actualSpeed < _minSpeed && s.pitch > _minPitch) {
      s.pitch -= kHeldFallStep;
      if (s.volume >= _minVolume) s.volume -= kHeldFallStep;
    }
    // At _maxSpeed or faster nothing is written and the note holds. With a speed of 10, a divide
    // of 5 and a _minPitch of 0.5, the pitch becomes 2.5.
    if (_minSpeed < _actualSpeed && _actualSpeed < _maxSpeed && s.pitch <= _maxPitch) {
      s.pitch = _carPitch + _minPitch;
      s.volume = (_carPitch + _minPitch) / _volumeDivide;
    }
  } else if (s.pitch > _minPitch) {
    // Volume falls only while the pitch is still above its minimum, so it may stop short of
    // _minVolume.
    s.pitch -= kReleasedPitchStep;
    if (s.volume >= _minVolume) s.volume -= kReleasedVolumeStep;
  }
}

}  // namespace cr
