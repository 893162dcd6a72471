#pragma once
// Shows the pause panel's restart-from-checkpoint button, each time the panel opens, only while a
// checkpoint passed in this attempt can be restarted from. Sits on the panel, not on the button.
#include "platform/core/Component.h"

namespace cr {

class Button;
class MainLevelManager;

class PauseCheckpointButton : public Component {
 public:
  Button* _checkpointButton = nullptr;  // scene value

  void onEnable() override;

 private:
  MainLevelManager* _mainLevelManager = nullptr;
};

}  // namespace cr
