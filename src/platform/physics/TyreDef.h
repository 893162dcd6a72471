#pragma once
// Tuning of one wheel's tyre model beyond its friction curves and spring (see TyreModel.h). Scenes
// load it as the wheel's "tyre" member; members left out keep these defaults.
#include "platform/core/RegistryFwd.h"

namespace cr {

struct TyreDef {
  // m/s: below this contact speed the tyre blends from its sliding grip toward static grip (the
  // curves' extremum), so a slow or parked car is held instead of creeping.
  float staticSpeed = 0.4f;
  // m/s: slip ratios are taken against at least this contact speed (no division by ~0 at rest).
  float slipSpeedFloor = 0.1f;
  // Largest sideways slip (tangent of the slip angle) the sideways curve is read at.
  float maxSideSlip = 10.f;
  // Rolling resistance as a share of the tyre's load: the rolling wheel is slowed by this much
  // force, and a wheel at rest holds against pushes up to it (so a parked car stays put).
  float rollingResistance = 0.015f;
  // Further resistance, as a share of load, while the wheel gets no motor torque: the drag of a toy
  // car's idle motor and gear train, which brings a coasting car to a stop within a few metres.
  float idleDrag = 0.12f;
  // Share of an over-compression past full suspension travel that the bump stop removes per step.
  float bumpStiffness = 0.3f;
  // m/s: the bump stop lifts the car out of an over-compression no faster than this, so a wheel
  // that meets a step or an edge within one step does not kick the car into the air.
  float bumpSpeed = 0.5f;
  // Highest ground, as a share of the radius above the bottom of the fully compressed wheel, that
  // the wheel can roll onto (0..2); a face higher than that (the top of a wall or a ramp's side
  // beside the wheel) is not the wheel's ground, the car's body meets it.
  float maxClimb = 0.5f;

  bool operator==(const TyreDef&) const = default;
  static void reflect(StructFields<TyreDef>& f);
};

}  // namespace cr
