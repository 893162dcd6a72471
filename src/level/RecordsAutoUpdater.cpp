/*
 * Finds the progress store in awake, then in start passes it the difficulty and number held by the
 * scene's ActualScene. The lookup failure is reported only in start, and without either object no
 * records are re-reported.
 */
#include "level/RecordsAutoUpdater.h"

#include "game/ObjectNames.h"
#include "level/ActualScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/MainLevelManager.h"

namespace cr {

void RecordsAutoUpdater::awake() {
  GameObject* o = world().find(names::MainLevelManager);
  _mainLevelManager = o ? o->getComponent<MainLevelManager>() : nullptr;
}

void RecordsAutoUpdater::start() {
  if (!_mainLevelManager) return log::error("RecordsAutoUpdater: no MainLevelManager to re-report the records of");
  if (!_actualScene) return log::error("RecordsAutoUpdater: no ActualScene set");
  _mainLevelManager->RecordsAutoUpdate(_actualScene->LevelDifficulty, _actualScene->SceneNumber);
}

}  // namespace cr
