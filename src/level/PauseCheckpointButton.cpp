/*
 * Copies the store's CheckpointActive flag to the button each time this component is enabled,
 * looking the store up afresh. Without a store or button it logs and changes nothing.
 */
#include "level/PauseCheckpointButton.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"

namespace cr {

void PauseCheckpointButton::onEnable() {
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_mainLevelManager || !_checkpointButton) {
    log::error("PauseCheckpointButton: no MainLevelManager or no checkpoint button");
    return;
  }
  _checkpointButton->gameObject().setActive(_mainLevelManager->CheckpointActive);
}

}  // namespace cr
