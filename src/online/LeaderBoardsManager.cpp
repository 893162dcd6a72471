/*
 * Serves two menu actions: one opens the platform's own board screen, the other checks the network
 * and then asks the MainLevelManager found by start() to report the stored records, one call per
 * difficulty.
 */
#include "online/LeaderBoardsManager.h"

#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/GameServices.h"
#include "progress/Difficulty.h"
#include "progress/MainLevelManager.h"

namespace cr {

void LeaderBoardsManager::start() {
  GameObject* store = world().find(names::MainLevelManager);
  _mainLevelManager = store ? store->getComponent<MainLevelManager>() : nullptr;
  // Logged but not fatal: the boards can still be opened, and a manual update logs again and stops
  // before the wait notice.
  if (!_mainLevelManager) log::error("LeaderBoardsManager: no MainLevelManager to re-report the records of");
}

void LeaderBoardsManager::ShowLeaderBoardsUI() {
  GameServices* gs = world().services().gameServices;
  if (!gs) return log::error("LeaderBoardsManager: no game-services platform to show the boards");
  gs->showAllLeaderboards();
}

void LeaderBoardsManager::LeaderBoardsManualUpdate() {
  Network* net = world().services().network;
  if (!net || !net->reachable()) {
    // No report is started or queued in this case, so the player has to press again once online.
    if (_upsInfo) _upsInfo->setActive(true);
    return;
  }
  if (!_mainLevelManager) return log::error("LeaderBoardsManager: no MainLevelManager to re-report the records of");
  for (const Difficulty& d : difficulties()) _mainLevelManager->RecordsAutoUpdate(d.name, kAllBoardsLevel);
  if (_plsWaitInfo) _plsWaitInfo->setActive(true);
}

}  // namespace cr
