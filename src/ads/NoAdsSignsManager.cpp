/*
 * Looks the progress manager up afresh on every enable and gives both markers the inverse of its
 * ad-free flag.
 */
#include "ads/NoAdsSignsManager.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "progress/MainLevelManager.h"

namespace cr {

void NoAdsSignsManager::onEnable() {
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  // Without the manager both markers keep the state they had.
  if (!_mainLevelManager) return log::error("NoAdsSignsManager: no MainLevelManager");
  const bool show = !_mainLevelManager->AdsDisabled;
  for (GameObject* o : {_removeAddSign, _checkpointAddText})
    if (o) o->setActive(show);
}

}  // namespace cr
