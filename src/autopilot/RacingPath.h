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
  float maxSpeed = 5.2f;       // m/s, above the car's 18 km/h cap: flat out wherever the bends allow
  float lateralAccel = 10.f;   // m/s^2 the tyres hold in a bend on carpet (measured: harder spins)
  float brakeDecel = 4.f;      // m/s^2 planned when slowing for a bend
  float driveAccel = 3.f;      // m/s^2 planned when speeding up
  float curvatureSpan = 0.5f;  // m either side of a sample its curvature is measured over: short
                               // spans read a line's small ripples as tight bends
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

  // Unit normal to the right of the tangent at s, on the floor plane.
  Vec3 rightAt(float s) const {
    Vec3 t = tangentAt(s);
    return {t.z, 0, -t.x};
  }

  // A racing line inside a corridor: points every `spacing` m along this path, each moved along
  // the path's right normal by an offset in [-left[i], right[i]] (m, room for the car's centre on
  // each side, given per point) chosen to make the line as straight as the corridor allows: the
  // sum of squared second differences is relaxed to its minimum with the offsets clamped. The
  // first and last points keep their offset 0 (the car starts there; the finish).
  std::vector<Vec3> smoothedInside(float spacing, const std::vector<float>& left,
                                   const std::vector<float>& right) const;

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
