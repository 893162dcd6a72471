/*
 * Decides once, in start, whether the button appears; the player's progress is not looked at again
 * afterwards.
 */
#include "ads/RateUsManager.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "progress/MainLevelManager.h"

namespace cr {

// Level 11 is entry 10 of EasyLevels, counted from 0, and a value above 0 there makes the button
// visible.
void RateUsManager::start() {
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_mainLevelManager) return log::error("RateUsManager: no MainLevelManager");
  // Otherwise the button stays as the scene set it.
  if (_rateUsButton && _mainLevelManager->EasyLevels.get(kLevelToShow - 1) > 0) _rateUsButton->setActive(true);
}

void RateUsManager::RateUs() {
  if (Device* d = world().services().device) d->openUrl(_storePageUrl);
  else log::error("RateUsManager: no device to open the store page");
}

}  // namespace cr
