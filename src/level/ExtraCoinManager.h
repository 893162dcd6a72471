#pragma once
// The bonus coin's countdown and its display, on the scene object "ExtraCoinManager" (whose audio
// source is the pickup sound). The coin is on the track for TimeToCoinDisappear seconds of game
// time from the level's start: the ring empties, the text counts down with one decimal, the coin
// plays "CoinDisappear" in its last 0.21 s and is hidden below 0 ("Disappeared"). A coin
// collected on an earlier run, or a run restarted from a checkpoint, has no coin at all.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class Animator;
class Image;
class Text;
class Sprite;
class ActualScene;
class MainLevelManager;

class ExtraCoinManager : public Component {
 public:
  GameObject* _extraCoin = nullptr;       // scene value, else "CoinNew"
  float TimeToCoinDisappear = 0;          // scene value; seconds left, counts below 0
  Animator* _coinNewAnimation = nullptr;  // scene value, else the animator of "CoinNew"
  Text* _bonusCoinTime = nullptr;         // scene value, else the label of "CoinBonusTime"
  Image* _backroundECTimer = nullptr;     // scene value, else "BackroundECTimer": the ring
  Sprite* _collected = nullptr;           // scene values: the two states of _foreground
  Sprite* _notCollected = nullptr;
  Image* _foreground = nullptr;  // scene value, else "Foreground"

  void awake() override;
  void start() override;
  void update() override;
  // Ends the countdown (a button may call it).
  void ExtraCoinCheckpointDisapeard() { _isDisactive = true; }

  bool isDisactive() const { return _isDisactive; }
  float countdownLength() const { return _eCBaseTime; }  // s, as the level set it

 private:
  bool collectedFlag() const;
  void showForeground(bool collected);
  void hideCoin();

  bool _isDisactive = false;
  std::string _sceneName;
  MainLevelManager* _mainLevelManager = nullptr;
  ActualScene* _actualScene = nullptr;
  int _sceneNumber = 0;
  std::string _levelDifficulty;
  float _bonusCoinTimeNew = 0;  // seconds since the countdown began
  float _eCBaseTime = 0;        // the countdown's full length
};

}  // namespace cr
