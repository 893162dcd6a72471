/*
 * Counts the unlocked levels of a card's difficulty and writes the count into the label on its own
 * object. The card's difficulty name selects the matching level store of MainLevelManager through
 * a member pointer.
 */
#include "menus/LevelCounterDisplay.h"

#include <string>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "menus/LevelItemDisplay.h"
#include "menus/UnlockedLevelCounter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UiGraphics.h"
#include "progress/Difficulty.h"
#include "progress/MainLevelManager.h"

namespace cr {

void LevelCounterDisplay::awake() {
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  _levelCounterText = gameObject().getComponent<Text>();
}

void LevelCounterDisplay::start() {
  if (!_levelCounterText || !_mainLevelManager || !_levelItemDisplay) {
    log::error("LevelCounterDisplay: no label, MainLevelManager or card");
    return;
  }
  if (const Difficulty* d = findDifficulty(_levelItemDisplay->Difficulty)) {
    _levelsUnlock = UnlockedLevelCounter::countUnlocked(_mainLevelManager->*d->storeLevels);
    _levelCounterText->text = _levelsUnlock <= 42 ? std::to_string(_levelsUnlock) + "/42" : "42/42";
  }
  // The card's own start stores level 1 as unlocked; raising 0 to 1 here makes the text the same
  // whether that has already run or not.
  if (_levelCounterText->text == "0/42") _levelCounterText->text = "1/42";
}

}  // namespace cr
