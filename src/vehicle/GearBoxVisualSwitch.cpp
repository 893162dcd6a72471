/*
 * Shows or hides one lever object through two calls that each set a fixed state instead of
 * toggling, so repeating a call changes nothing; an unset object is logged and skipped.
 */
#include "vehicle/GearBoxVisualSwitch.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cr {

void GearBoxVisualSwitch::GearBoxDownImage() {
  if (!GearBoxUp) return log::error("GearBoxVisualSwitch: GearBoxUp is not set on '" + gameObject().name() + "'");
  GearBoxUp->setActive(false);
}

void GearBoxVisualSwitch::GearBoxUpImage() {
  if (!GearBoxUp) return log::error("GearBoxVisualSwitch: GearBoxUp is not set on '" + gameObject().name() + "'");
  GearBoxUp->setActive(true);
}

}  // namespace cr
