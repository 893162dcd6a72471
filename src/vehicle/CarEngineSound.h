#pragma once
// The engine note of the player's car, on the object "EngineAudio" below the car. With the pedal
// held fully down the note follows the speed inside a speed window; released (or partly pressed)
// it glides down to its minimums. The steps are per frame, not per second, so the glide takes
// the same number of frames at any frame rate. The finish line sets CarPitchDivide to -5, which
// turns the held-pedal pitch downward as the speed rises.
#include "platform/core/Component.h"

namespace cr {

class AudioSource;
class CarController;
class Rigidbody;

class CarEngineSound : public Component {
 public:
  float _minSpeed = 0;      // m/s; below it the held note falls
  float _maxSpeed = 0;      // m/s; up to it the held note follows the speed
  float _minPitch = 0;      // lowest pitch the note falls to, and the pitch offset at speed
  float _maxPitch = 0;      // above this pitch the held note is no longer raised
  float _minVolume = 0;     // lowest volume (0..1) the note falls to
  float _volumeDivide = 1;  // volume = pitch / _volumeDivide while the note follows the speed
  Rigidbody* _rb = nullptr;
  float CarPitchDivide = 0;  // m/s per pitch unit; 0 means 5

  void start() override;
  void update() override;

 private:
  float _actualSpeed = 0;  // m/s, the rigid body's speed this frame
  float _carPitch = 0;     // _actualSpeed / CarPitchDivide
  AudioSource* _engineSound = nullptr;
  CarController* _carController = nullptr;
};

}  // namespace cr
