/*
 * Empties the stored gate name and both checkpoint flags together in start; without a store it
 * logs an error and stops.
 */
#include "level/CheckpointReset.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "progress/MainLevelManager.h"

namespace cr {

void CheckpointReset::start() {
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_mainLevelManager) {
    log::error("CheckpointReset: no MainLevelManager found");
    return;
  }
  // CheckpointManager::PlayerRestartPos finds these in a level and leaves the car at the start.
  _mainLevelManager->LastCheckpointName.clear();
  _mainLevelManager->CheckpointActive = false;
  _mainLevelManager->CheckpointUsed = false;
}

}  // namespace cr
