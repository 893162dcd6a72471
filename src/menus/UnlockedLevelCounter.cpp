/*
 * Adds up, once in awake, the entries equal to 1 in the progress store's level arrays. Without a
 * store the count stays 0.
 */
#include "menus/UnlockedLevelCounter.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "progress/Difficulty.h"
#include "progress/MainLevelManager.h"

namespace cr {

void UnlockedLevelCounter::awake() {
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_mainLevelManager) {
    log::error("UnlockedLevelCounter: no MainLevelManager");
    return;
  }
  LevelsCompleted = 0;
  // storeLevels is a pointer to member, so each difficulty picks its own array out of the store.
  for (const Difficulty& d : difficulties()) LevelsCompleted += countUnlocked(_mainLevelManager->*d.storeLevels);
}

int32_t UnlockedLevelCounter::countUnlocked(const RefArray<int32_t>& levels) {
  int32_t n = 0;
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i] == 1) ++n;
  return n;
}

}  // namespace cr
