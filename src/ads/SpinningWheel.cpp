#include "ads/SpinningWheel.h"

#include <cmath>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "progress/MainLevelManager.h"

namespace cr {

int SpinningWheel::prizeOfAngle(int degrees) {
  const int a = ((degrees % 360) + 360) % 360;
  return kSectorPrizes[std::size_t(a / kSectorDegrees)];
}

void SpinningWheel::start() {
  _oldEulerAngles = transform().localEulerAngles();
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  _readyForSpin = true;
}

void SpinningWheel::onEnable() {
  // Hiding the wheel stops its routines: a prize already won still gets its notice.
  if (_noticePending) startRoutine(ConfirmationUiAfterTime());
}

void SpinningWheel::SpinAWheel() {
  if (!_readyForSpin) return;
  _isSpining = true;
  _readyForSpin = false;
  _rotSpeed = world().random().range(kMinSpeed, kMaxSpeed);
}

void SpinningWheel::update() {
  // Per frame on purpose, not per second: the spin's length is counted in frames.
  transform().rotate({0, 0, _rotSpeed});
  _rotSpeed *= kSpeedDecay;
  if (!_isSpining) return;
  const Vec3 now = transform().localEulerAngles();
  if (std::fabs(now.z - _oldEulerAngles.z) < kStoppedBelow) FinalAngle();
  else _oldEulerAngles = now;
}

void SpinningWheel::FinalAngle() {
  // nearbyint rounds half to even in the default rounding mode; 360 counts as 0.
  _finalAngle = int32_t(std::nearbyint(transform().localEulerAngles().z)) % 360;
  Prize = prizeOfAngle(_finalAngle);
  _noticePending = true;
  startRoutine(ConfirmationUiAfterTime());
  _isSpining = false;
}

Routine SpinningWheel::ConfirmationUiAfterTime() {
  co_await WaitSeconds{kNoticeDelay};
  _noticePending = false;
  _readyForSpin = true;
  if (_prizeInfo) _prizeInfo->setActive(true);
}

}  // namespace cr
