#pragma once
// The medal target times of one level, on its "Course" object: a lap at or under `Gold` earns gold,
// and so on down to `Bronze`. Seconds of game time, written by the course generator from the
// autopilot's lap (gold a little faster than the autopilot); Gold <= Silver <= Bronze.
#include "level/MedalTable.h"
#include "platform/core/Component.h"

namespace cr {

class LevelMedals : public Component {
 public:
  float Gold = 0;
  float Silver = 0;
  float Bronze = 0;

  // The medal a best lap of bestTimeSeconds earns; no time (0 or less) earns none.
  Medal medalFor(float bestTimeSeconds) const;
};

}  // namespace cr
