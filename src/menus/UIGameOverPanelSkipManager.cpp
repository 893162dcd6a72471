/*
 * Sets the panel's buttons once, in start, from two scene lookups: the current level with its
 * difficulty, and the progress store. If either is missing, every button keeps its scene state.
 * Nothing is refreshed afterwards, so progress that changes later does not alter the buttons.
 */
#include "menus/UIGameOverPanelSkipManager.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/ActualScene.h"
#include "platform/core/Log.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"

namespace cr {

void UIGameOverPanelSkipManager::start() {
  _actualScene = findComponent<ActualScene>(world(), names::SceneManager);
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_actualScene || !_mainLevelManager) {
    log::error("UIGameOverPanelSkipManager: no ActualScene on \"SceneManager\" or no MainLevelManager");
    return;
  }
  // Done before the level array is fetched, so the checkpoint button is right even when the
  // difficulty has no array.
  if (_checkpointButton) _checkpointButton->gameObject().setActive(_mainLevelManager->CheckpointActive);
  RefArray<int32_t>* levels = _mainLevelManager->levelsOf(_actualScene->LevelDifficulty);
  if (!levels) {
    log::error("Ups oemthing wrog with UiSkipManager");
    return;  // the skip button keeps its scene state
  }
  // Entry n belongs to level n + 1, the one after this level.
  if (levels->get(_actualScene->SceneNumber) != 0) {
    // With SceneNumber 5, entry 5 is read, which is level 6.
    if (_skipButton) _skipButton->gameObject().setActive(false);
    if (_buttonsHolder) _buttonsHolder->sizeDelta = {400, 80};
  } else if (_skipButton) {
    _skipButton->gameObject().setActive(true);
  }
}

}  // namespace cr
