#pragma once
// The autopilot's working copy of a course's racing line: a centripetal Catmull-Rom curve through
// the authored points, resampled every `kStep` metres on the floor plane, with per-sample heading,
// signed curvature (1/m, positive bending right) and the speed the car may carry there (m/s).
// Built once per course; pure data, no world.
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace cr {

struct RacingPathLimits {
  float maxSpeed = 4.8f;      // m/s, just under the car's 18 km/h cap
  float lateralAccel = 4.0f;  // m/s^2 the tyres hold in a bend, with margin
  float brakeDecel = 2.5f;    // m/s^2 planned when slowing for a bend
  float driveAccel = 2.0f;    // m/s^2 planned when speeding up
};

class RacingPath {
 public:
  static constexpr float kStep = 0.05f;  // metres between samples

  RacingPath() = default;
  // Fewer than two distinct points make an empty path.
  RacingPath(const std::vector<Vec3>& points, const RacingPathLimits& limits);

  bool empty() const { return _pos.size() < 2; }
  std::size_t size() const { return _pos.size(); }
  float length() const { return empty() ? 0.f : float(_pos.size() - 1) * kStep; }
  // Floor position (y = 0) at arc length s, clamped to the path.
  Vec3 pointAt(float s) const;
  float curvatureAt(float s) const;
  float speedAt(float s) const;
  // Unit tangent at s on the floor plane.
  Vec3 tangentAt(float s) const;

  // Arc length of the point of the path nearest to p, searched from `fromS - back` to
  // `fromS + ahead` only, so a hairpin's other leg is never taken for this one.
  float project(Vec3 p, float fromS, float back = 1.f, float ahead = 6.f) const;

 private:
  std::size_t indexAt(float s) const;

  std::vector<Vec3> _pos;
  std::vector<float> _curvature;
  std::vector<float> _speed;
};

}  // namespace cr
