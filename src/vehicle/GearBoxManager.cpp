#include "vehicle/GearBoxManager.h"

#include "platform/log.h"
#include "platform/ui_graphics.h"

namespace cr {

void GearBoxManager::GearChanger() {
  DrivingForward = !DrivingForward;
  if (!_gearBoxImage) return log::error("GearBoxManager: no gear lever image set");
  _gearBoxImage->sprite = DrivingForward ? _gearBoxForward : _gearBoxBackward;
}

}  // namespace cr
