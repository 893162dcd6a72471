#pragma once
// The finish line of a level, on the scene object "FinishLine". For now it only carries the flag
// the level flow reads: whether the run has reached the finish. The finish trigger, the completion
// reward and the finish panel come with the finish itself; until then a level is marked finished
// by whoever sets IsFinished (a test, a scene value).
#include "platform/core/Component.h"

namespace cr {

class FinishLine : public Component {
 public:
  bool IsFinished = false;  // false on creation; true once the car has reached the finish
};

}  // namespace cr
