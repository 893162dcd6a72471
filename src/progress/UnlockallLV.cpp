#include "progress/UnlockallLV.h"

#include "game/ObjectNames.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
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
  easyLevels = RefArray<int32_t>(n, zeroOrOne);
  mediumLevels = RefArray<int32_t>(n, zeroOrOne);
  hardLevels = RefArray<int32_t>(n, zeroOrOne);
  veryHardLevels = RefArray<int32_t>(n, zeroOrOne);
  ultraHardLevels = RefArray<int32_t>(n, zeroOrOne);
  MainLevelManager& m = *_mainLevelManager;
  m.EasyLevels = easyLevels;
  m.MediumLevels = mediumLevels;
  m.HardLevels = hardLevels;
  m.VeryHardLevels = veryHardLevels;
  m.UltraHardLevels = ultraHardLevels;
  m.EasyLevelsExtraCoins = RefArray<bool>(n, extraCoin0or1);
  m.MediumLevelsExtraCoins = RefArray<bool>(n, extraCoin0or1);
  m.HardLevelsExtraCoins = RefArray<bool>(n, extraCoin0or1);
  m.VeryHardLevelsExtraCoins = RefArray<bool>(n, extraCoin0or1);
  m.UltraHardLevelsExtraCoins = RefArray<bool>(n, extraCoin0or1);
  m.AdsDisabled = true;
  m.SavePlayerData();
  world().loadScene(std::string(names::MainMenuScene));
}

}  // namespace cr
