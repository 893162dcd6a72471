#pragma once
// Ends the level's intro flight when the player presses its skip button (or the tutorial
// auto-skip does): the playing interface comes back, the intro camera and the skip button go, and
// the run timer restarts from 0 so the intro is never counted in the lap time.
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class OrbitCamera;
class TimerManager;

class SkipIntroManager : public Component {
 public:
  OrbitCamera* _introCamera = nullptr;     // scene value, else the camera of "IntroCamera"
  GameObject* _skipIntroButton = nullptr;  // scene value
  std::vector<GameObject*> _uI;            // the playing interface (scene value)
  TimerManager* _timerManager = nullptr;   // scene value, else on "TimerManager"
  bool IsSkipped = false;

  void awake() override;

  void SkipIntro();
  // Sets the run timer to 0.
  void ResetTimer();
};

}  // namespace cr
