#pragma once
// Destroys its own object _timeToDestroy seconds of game time after its first frame began.
#include "platform/core/Component.h"

namespace cr {

class DestroyAfterTime : public Component {
 public:
  float _timeToDestroy = 0;  // scene value: seconds of game time

  void start() override;
};

}  // namespace cr
