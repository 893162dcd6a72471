/*
 * Overwrites the store's level progress in one step. Each row of the difficulty table gives member
 * pointers to the store fields to replace, and its index picks the matching array kept here. The
 * changed store is saved before the main menu is loaded.
 */
#include "progress/UnlockallLV.h"

#include "game/ObjectNames.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/Difficulty.h"
#include "progress/MainLevelManager.h"

namespace cr {

void UnlockallLV::awake() { findStore(); }

void UnlockallLV::findStore() {
  GameObject* o = world().find(names::MainLevelManager);
  _mainLevelManager = o ? o->getComponent<MainLevelManager>() : nullptr;
}

void UnlockallLV::UnlockAllLevel() {
  if (!_mainLevelManager || _mainLevelManager->destroyed()) findStore();  // a missing store: try again
  if (!_mainLevelManager) return log::error("UnlockallLV: no MainLevelManager to unlock levels in");
  const std::size_t n = MainLevelManager::kLevelArrayLength;
  // This component's own level arrays, in the difficulty table's order; the store shares them.
  RefArray<int32_t>* own[kDifficultyCount] = {&easyLevels, &mediumLevels, &hardLevels, &veryHardLevels,
                                              &ultraHardLevels};
  MainLevelManager& m = *_mainLevelManager;
  for (const Difficulty& d : difficulties()) {
    *own[d.index] = RefArray<int32_t>(n, zeroOrOne);
    m.*d.storeLevels = *own[d.index];
    // Each difficulty gets its own flag array, which no member here keeps.
    m.*d.storeExtraCoins = RefArray<bool>(n, extraCoin0or1);
  }
  m.AdsDisabled = true;
  // Saving follows the assignments, so the new arrays and the ads flag are in place when it runs.
  m.SavePlayerData();
  world().loadScene(std::string(names::MainMenuScene));
}

}  // namespace cr
