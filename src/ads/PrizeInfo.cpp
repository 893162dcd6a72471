/*
 * Pays out the wheel's current Prize from onEnable in the order show, add, save, so the saved
 * progress already includes the coins.
 */
#include "ads/PrizeInfo.h"

#include <string>

#include "ads/SpinningWheel.h"
#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"

namespace cr {

void PrizeInfo::awake() { _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager); }

void PrizeInfo::onEnable() {
  if (!_spinningWheel) return log::error("PrizeInfo: no SpinningWheel set");
  const int32_t prize = _spinningWheel->Prize;
  if (_text) _text->text = std::to_string(prize) + "$";
  // Looks again if awake found no manager; without one the notice stops here, with nothing added
  // or saved.
  if (!_mainLevelManager) _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_mainLevelManager) return log::error("PrizeInfo: no MainLevelManager");
  _mainLevelManager->addCoins(prize);
  _mainLevelManager->SavePlayerData();
}

}  // namespace cr
