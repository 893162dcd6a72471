#pragma once
// The finish of a level, on the scene object "FinishLine": a trigger across the road. When the
// car (tag "Player") drives in, the level is finished: the timer stops and takes the lap time,
// the in-level widgets hide, time slows to 0.2, the completion reward is paid on the first
// completion (which also unlocks the next level), the level select's remembered level and the
// highest level reached are written, the store is saved, confetti flies from both sides and
// 0.35 s of game time later the finish panel opens.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class TimerManager;
class FinishPanelManager;
class Template;
class MainLevelManager;
class ActualScene;
class CarEngineSound;

class FinishLine : public Component {
 public:
  static constexpr float kSlowMotion = 0.2f;         // game time scale after the finish
  static constexpr float kPanelDelay = 0.35f;        // seconds of game time until the panel
  static constexpr float kEnginePitchDivide = -5.f;  // the engine sound's finish setting

  TimerManager* _timerManager = nullptr;              // scene value, else "TimerManager"
  FinishPanelManager* _finishPanelManager = nullptr;  // scene value, else "FinishPanelManager"
  Template* _confetti = nullptr;                      // scene value
  bool IsFinished = false;                            // the car has reached the finish
  bool IsCollectingCoin = false;                      // this finish paid the completion reward (first completion)
  GameObject* _leftConfetti = nullptr;                // scene values, else "LeftConfetti" and "RightConfetti"
  GameObject* _rightConfett = nullptr;

  void awake() override;
  void onTriggerEnter(Collider& other) override;
  // The bookkeeping of a finish: reward, next level, remembered level, save. The level skip
  // calls it too.
  void LevelComplete();

  // Coins paid on the first completion of a level of that difficulty; 0 for another name.
  static int completionReward(std::string_view difficulty);
  const std::string& difficulty() const { return _difficulty; }

 private:
  Routine confettiAndPanel();
  bool findReferences();

  MainLevelManager* _mainLevelManager = nullptr;
  ActualScene* _actualScene = nullptr;
  CarEngineSound* _carEngineSound = nullptr;
  std::string _difficulty;  // the scene name without "Level" and without digits
};

}  // namespace cr
