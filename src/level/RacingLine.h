#pragma once
// The racing line of a course: the ordered points (world metres, on the floor) a good driver
// follows from the start to a little past the finish. Authored with the course on its root
// object; the autopilot drives along it and tests prove with it that a level can be finished.
// Consecutive points are expected 0.5-2 m apart; the autopilot smooths and resamples them.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class RacingLine : public Component {
 public:
  std::vector<Vec3> Points;

  // Length in metres of the polyline through Points.
  float length() const;
};

}  // namespace cr
