// Registration of the autopilot: its tuning under the names scenes use.
#include "autopilot/Autopilot.h"
#include "platform/core/Registry.h"

namespace cr {

// Each entry ties a text key to a member pointer: a key changed here must change in the scenes
// that set it too, while a member can be renamed alone.
void registerAutopilotComponents(ComponentRegistry& r) {
  // Only TipReadTime is given a range, with 0 as its minimum.
  r.add<Autopilot>("Autopilot")
      .field("LookAheadMin", &Autopilot::LookAheadMin)
      .field("LookAheadTime", &Autopilot::LookAheadTime)
      .field("LookAheadMax", &Autopilot::LookAheadMax)
      .field("SpeedPreview", &Autopilot::SpeedPreview)
      .field("LateralAccel", &Autopilot::LateralAccel)
      .field("BrakeDecel", &Autopilot::BrakeDecel)
      .field("UseCorridor", &Autopilot::UseCorridor)
      .field("SteerRate", &Autopilot::SteerRate)
      .field("TipReadTime", &Autopilot::TipReadTime, FieldRange::atLeast(0));
}

}  // namespace cr
