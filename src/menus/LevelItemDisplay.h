#pragma once
// A difficulty card of the main menu (on the card's button): opens its difficulty once the
// unlocked-level count reaches LevelsToUnlock, and then marks level 1 of it unlocked and saves.
// A locked card shows its locked overlay and its button does not respond.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace cr {

class Button;
class GameObject;
class MainLevelManager;
class UnlockedLevelCounter;

class LevelItemDisplay : public Component {
 public:
  void awake() override;
  void start() override;

  std::string Difficulty;      // the card's difficulty name
  int32_t LevelsToUnlock = 0;  // UnlockedLevelCounter.LevelsCompleted needed to open it
  GameObject* _unlockedOverlay = nullptr;
  GameObject* _lockedOverlay = nullptr;
  MainLevelManager* _mainLevelManager = nullptr;

 private:
  Button* _mainLevelButton = nullptr;  // the card's own button (opens the level select)
  UnlockedLevelCounter* _unlockedLevelCounter = nullptr;
};

}  // namespace cr
