/*
 * Flips the driving direction and keeps the lever image in step with it.
 */
#include "vehicle/GearBoxManager.h"

#include "platform/core/Log.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

void GearBoxManager::GearChanger() {
  DrivingForward = !DrivingForward;
  // The gear has already changed here, so a missing image costs only the picture.
  if (!_gearBoxImage) return log::error("GearBoxManager: no gear lever image set");
  _gearBoxImage->sprite = DrivingForward ? _gearBoxForward : _gearBoxBackward;
}

void GearBoxManager::setLeverSprites(Sprite* forward, Sprite* backward) {
  _gearBoxForward = forward;
  _gearBoxBackward = backward;
  if (_gearBoxImage) _gearBoxImage->sprite = DrivingForward ? forward : backward;
}

}  // namespace cr
