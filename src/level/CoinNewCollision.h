#pragma once
// The bonus coin's pickup trigger, on the coin "CoinNew" that every level places on its course.
// When the car (tag "Player") drives in: the coin's value is added to the balance at once, the
// level's bonus-coin flag is set for good, the store is saved, the notice "+N $" shows, the coin
// plays "CoinDisappear" with the pickup sound and an effect that outlives it (moved under the
// obstacles), and 0.21 s of game time later the coin is hidden.
#include "platform/core/Component.h"

namespace cr {

class Animator;
class AudioSource;
class Text;
class Template;
class ActualScene;
class MainLevelManager;
class CoinGetInfoManager;

class CoinNewCollision : public Component {
 public:
  static constexpr float kHideDelay = 0.21f;  // seconds of game time from pickup to hidden

  // A bonus coin is worth a few coins; content asking for more than this is refused at load.
  static constexpr int kMaxCoinsAmount = 1000;
  int CoinsAmount = 0;                    // scene value: the coin's worth in coins
  bool CollectedThisTime = false;         // collected during this run of the level
  Animator* _coinNewAnimator = nullptr;   // scene value, else the animator of "CoinNew"
  Template* _completeParticle = nullptr;  // scene value: the pickup effect

  void awake() override;
  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  Routine hideLater();

  bool _alreadyTrigger = false;  // the car is inside the trigger after a pickup
  CoinGetInfoManager* _coinGetInfoManager = nullptr;
  AudioSource* _coinCollectedExtraCoinManager = nullptr;  // the pickup sound
  Text* _coinGetText = nullptr;
  GameObject* _obstacles = nullptr;
  MainLevelManager* _mainLevelManager = nullptr;
  ActualScene* _actualScene = nullptr;
};

}  // namespace cr
