#pragma once
// Opens and closes a level's pause and game-over panels (showing a panel runs its PausePanel),
// and quits the app. Neither panel opens once the level is finished. While a panel is open the
// camera's touch area is hidden, so a touch on the panel never turns the camera. Escape opens the
// pause panel and closes it again.
#include "platform/core/Component.h"

namespace cr {

class FinishLine;

class UIPanelManager : public Component {
 public:
  GameObject* _uIGameOverPanel = nullptr;         // scene value
  GameObject* _uIPausePanel = nullptr;            // scene value
  GameObject* _cameraRotatorActivator = nullptr;  // scene value, else "CameraRotatorActivator"

  void awake() override;
  void update() override;
  // What Escape does: closes the pause panel when open, else opens it unless the game-over panel is.
  void PauseKey();

  void UIPausePanelActivator();
  void UIPausePanelDisactivator();
  void UIGameOverPanelActivator();
  void UIGameOverPanelDisactivator();
  void ExitGame();

 private:
  bool levelFinished();
  void setCameraTouch(bool on);

  FinishLine* _finishLine = nullptr;  // on "FinishLine"
};

}  // namespace cr
