#pragma once
// Owns the finish panel, on the scene object "FinishPanelManager". The panel carries the level's
// pause-panel component, which sets the game time scale while the panel is shown; the in-level
// widgets are hidden through that component too.
#include "platform/core/Component.h"

namespace cr {

class PausePanel;

class FinishPanelManager : public Component {
 public:
  GameObject* _finishPanelUI = nullptr;  // scene value: the finish panel
  PausePanel* pausePanel = nullptr;      // the panel's PausePanel, found on creation

  void awake() override;
  void FinishPanelActivator();
  void FinishPanelDisactivator();
  void ExitGame();
  // Hides the in-level widgets (PausePanel.HideUi of the panel).
  void HideUi();
};

}  // namespace cr
