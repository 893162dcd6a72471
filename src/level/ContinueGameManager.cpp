/*
 * update() refreshes the target each frame while a preference store exists; without one the last
 * target stays, and ContinueButton hands it to loadStoredScene.
 */
#include "level/ContinueGameManager.h"

#include "game/PrefKeys.h"
#include "level/SceneFlow.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"

namespace cr {

void ContinueGameManager::update() {
  Preferences* p = world().services().prefs;
  if (!p) return;
  _sceneToContinue = p->hasKey(keys::ActualScene) ? p->getString(keys::ActualScene) : _firstSceneToLoad;
}

void ContinueGameManager::ContinueButton() {
  loadStoredScene(world(), _sceneToContinue, _firstSceneToLoad, "ContinueGameManager");
}

}  // namespace cr
