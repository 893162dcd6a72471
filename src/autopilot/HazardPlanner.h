#pragma once
// The autopilot's timing of moving hazards: smashers (closed in known seconds of their clip; the
// smasher rolls its animator's real clip time forward, SmasherAnimControler::blocksRoad) and
// spinning barriers (their arms' future angle is known while they spin). Each one closes a zone
// [s1, s2] of the racing line (m). Before the car's nose reaches a zone the planner rolls the
// car's pass forward in time; when a full-throttle pass would meet the hazard it slows the car to
// the fastest approach speed that arrives as the zone opens (a flying pass), or else caps the
// speed so the car stops short of the zone and releases it as soon as a pass from there would be
// clear. Once the car can no longer stop short, even braking hard, it is committed and never held.
// A spinning barrier whose pivot stands off the line is passed on its far side instead: the aim
// point moves sideways (lateralAt) so the car keeps clear of the arms at every angle, spinning or
// stopped, and only a barrier that leaves no such lane is timed.
// A propeller spinning about the road's axis (ObstacleRotatorZ) sweeps the whole lane across a thin
// slice of the line: it is always timed, the car crossing while both arms are clear of its body.
#include <vector>

#include "autopilot/RacingPath.h"

namespace cr {

class World;
class SmasherAnimControler;
class ObstacleRotator;
class ObstacleRotatorZ;

class HazardPlanner {
 public:
  // Finds the hazards within `reach` metres of the line; once per course.
  void scan(World& w, const RacingPath& path, float reach = 0.8f);

  // Speed cap (m/s) for a car whose rear axle is at s with its nose `nose` m ahead of it and its
  // tail `tail` m behind it, moving at v (m/s), planning with brake and acceleration (m/s^2).
  // Infinity when nothing needs waiting for.
  float speedCap(float s, float v, float nose, float tail, float brake, float accel);
  // True while the last cap held the car back for a hazard (waiting is not being stuck).
  bool holding() const { return _holding; }
  // Sideways offset (m, positive right of the line) the car's path takes at arc length s.
  float lateralAt(float s) const;
  std::size_t zones() const { return _zones.size(); }

 private:
  struct Zone {
    float s1 = 0, s2 = 0;  // m along the line the hazard closes
    float detour = 0;      // m sideways that keeps the car clear of a barrier's arms, 0: timed
    SmasherAnimControler* smasher = nullptr;
    ObstacleRotator* rotator = nullptr;
    ObstacleRotatorZ* propeller = nullptr;
  };
  bool passClear(const Zone& z, float s, float v, float nose, float tail, float brake, float accel,
                 float approach) const;

  const RacingPath* _path = nullptr;
  std::vector<Zone> _zones;
  std::vector<Zone> _detours;  // the zones passed on their far side, in _zones' order
  bool _holding = false;
};

}  // namespace cr
