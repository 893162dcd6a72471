#pragma once
// A panel that interrupts play while it is shown: the pause panel, and the finish panel too.
// Shown, it sets the game time scale to its own value, hides the in-level interface and the
// engine sound, makes the best-lap label invisible and stores the camera angles; hidden (also
// when the level is left) it sets its own restore value and undoes the rest. The time scale is
// one global shared by every panel: each sets and restores its own values, never a remembered
// "previous" one.
//
// It also carries the level skip: one skip from the progress store completes the level.
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class CameraSaveManager;
class FinishLine;
class MainLevelManager;
class Text;

class PausePanel : public Component {
 public:
  std::vector<GameObject*> _uIObjects;              // the in-level interface hidden while shown (scene value)
  float _timeScaleOnShow = 0;                       // game time scale while shown
  float _timeScaleOnHide = 1;                       // game time scale once hidden
  Text* _bestLapTimeUi = nullptr;                   // scene value, else the first label at "BestLapTimeUI"
  CameraSaveManager* _cameraSaveManager = nullptr;  // scene value, else on "CameraSaveManager"

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  // Hides every object of _uIObjects (the finish does this when it is reached).
  void HideUi();
  // Spends one skip and completes the level; with no skips left nothing happens.
  void SkipLevel();

 private:
  FinishLine* _finishLine = nullptr;   // on "FinishLine"
  GameObject* _engineAudio = nullptr;  // "EngineAudio"
  MainLevelManager* _mainLevelManager = nullptr;
};

}  // namespace cr
