/*
 * Decides at start whether a difficulty card is open and sets its overlays and button to match.
 * The count comes from UnlockedLevelCounter, so LevelsCompleted has to be filled in before this
 * start runs.
 */
#include "menus/LevelItemDisplay.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "menus/UnlockedLevelCounter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UiWidgets.h"
#include "progress/Difficulty.h"
#include "progress/MainLevelManager.h"

namespace cr {

void LevelItemDisplay::awake() { _mainLevelButton = gameObject().getComponent<Button>(); }

void LevelItemDisplay::start() {
  _unlockedLevelCounter = findComponent<UnlockedLevelCounter>(world(), names::UnlockedLevelCounter);
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_unlockedLevelCounter || !_mainLevelManager || !_mainLevelButton) {
    log::error("LevelItemDisplay: no UnlockedLevelCounter, MainLevelManager or card button");
    return;
  }
  // The bound is inclusive: with LevelsToUnlock at 30, a count of 30 opens the card and 29 does
  // not.
  const bool open = _unlockedLevelCounter->LevelsCompleted >= LevelsToUnlock;
  if (_unlockedOverlay) _unlockedOverlay->setActive(open);
  if (_lockedOverlay) _lockedOverlay->setActive(!open);
  _mainLevelButton->setInteractable(open);
  if (!open) return;
  // Index 0 is level 1 in the unlock store. The type needs its cr:: prefix because the string
  // member Difficulty hides it inside this class.
  if (const cr::Difficulty* d = findDifficulty(Difficulty)) (_mainLevelManager->*d->storeLevels).set(0, 1);
  else log::error("Ups... Something went wrong");
  _mainLevelManager->SavePlayerData();
}

}  // namespace cr
