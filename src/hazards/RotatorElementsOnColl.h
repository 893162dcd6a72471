#pragma once
// An arm or part of a z-barrier: the car touching it stops the whole barrier.
#include "platform/core/Component.h"

namespace cr {

class ObstacleRotatorZ;

class RotatorElementsOnColl : public Component {
 public:
  ObstacleRotatorZ* _obstacleRotatorZ = nullptr;  // this object's or the nearest parent's, before the first frame

  void start() override;
  void onCollisionEnter(const Collision& collision) override;
};

}  // namespace cr
