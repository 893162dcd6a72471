#pragma once
// A waiting indicator that gives up: _disableTime seconds of game time after its first frame it
// shows _failurePanel and hides itself. Hiding or disabling it cancels the wait, which is started
// only once in the component's life, so showing it again does not restart it. A paused game (time
// scale 0) never runs the wait out.
#include "platform/core/Component.h"

namespace cr {

class DisableAfterTime : public Component {
 public:
  int _disableTime = 0;                 // seconds of game time (scene value)
  GameObject* _failurePanel = nullptr;  // shown when the wait runs out (scene value)

  void start() override;
  void onDisable() override;

 private:
  Routine giveUpLater();
};

}  // namespace cr
