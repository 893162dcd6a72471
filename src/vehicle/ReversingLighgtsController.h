#pragma once
// The reversing lamps: the children of this object are lit (shown) while the gear lever points
// backward and dark (hidden) otherwise. The switch happens after every update of the frame, so a
// shift shows in the frame it is made.
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class GearBoxManager;
class Transform;

class ReversingLighgtsController : public Component {
 public:
  GearBoxManager* _drivingForward = nullptr;  // of the scene object "GearBoxManager"

  void awake() override;
  void start() override;
  void lateUpdate() override;

 private:
  // This object's transform first, then every descendant active on creation; index 0 is never
  // switched.
  std::vector<Transform*> _childs;
};

}  // namespace cr
