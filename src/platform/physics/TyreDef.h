#pragma once
// Tuning of one wheel's tyre model beyond its friction curves and spring (see TyreModel.h). Scenes
// load it as the wheel's "tyre" member; members left out keep these defaults.
#include "platform/core/Registry.h"

namespace cr {

struct TyreDef {
  // m/s: below this contact speed the tyre blends from its sliding grip toward static grip (the
  // curves' extremum), so a slow or parked car is held instead of creeping.
  float staticSpeed = 0.4f;
  // m/s: slip ratios are taken against at least this contact speed (no division by ~0 at rest).
  float slipSpeedFloor = 0.1f;
  // Largest sideways slip (tangent of the slip angle) the sideways curve is read at.
  float maxSideSlip = 10.f;
  // Share of an over-compression past full suspension travel that the bump stop removes per step.
  float bumpStiffness = 0.3f;

  bool operator==(const TyreDef&) const = default;
  static void reflect(StructFields<TyreDef>& f) {
    f.field("staticSpeed", &TyreDef::staticSpeed)
        .field("slipSpeedFloor", &TyreDef::slipSpeedFloor)
        .field("maxSideSlip", &TyreDef::maxSideSlip)
        .field("bumpStiffness", &TyreDef::bumpStiffness);
  }
};

}  // namespace cr
