#pragma once
// Chooses the game-over panel's buttons when the panel first shows: the restart-from-checkpoint
// button only while a checkpoint of this attempt can be used, and the skip button only while the
// next level is still locked (otherwise the remaining buttons close up to a 400 x 80 row).
#include "platform/core/Component.h"

namespace cr {

class ActualScene;
class Button;
class MainLevelManager;
class RectTransform;

class UIGameOverPanelSkipManager : public Component {
 public:
  Button* _skipButton = nullptr;            // scene value
  RectTransform* _buttonsHolder = nullptr;  // the row of the panel's buttons (scene value)
  Button* _checkpointButton = nullptr;      // scene value

  void start() override;

 private:
  ActualScene* _actualScene = nullptr;  // on "SceneManager"
  MainLevelManager* _mainLevelManager = nullptr;
};

}  // namespace cr
