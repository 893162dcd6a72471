#pragma once
// Shows the no-network notice's confirm button only after _inactiveButtonTime seconds of real time
// from its first frame (the game stands at time scale 0 behind the notice, so game time would
// never get there): the player reads the notice before waving it away.
#include "platform/core/Component.h"

namespace cr {

class UiAdNoWebButtonAfterTime : public Component {
 public:
  GameObject* _confirmButton = nullptr;  // scene value
  float _inactiveButtonTime = 0.f;       // real seconds, scene value

  void start() override;

 private:
  Routine showButtonLater();
};

}  // namespace cr
