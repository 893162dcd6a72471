/*
 * Takes the active scene's build index as its id and registers itself under it with the first
 * LevelManager found below the world's roots.
 */
#include "menus/Level.h"

#include "menus/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cr {

void Level::start() {
  LevelId = world().activeSceneBuildIndex();
  (void)_unlocked;
}

void Level::AddNewLevel() {
  for (GameObject* root : world().roots())
    if (auto* manager = root->getComponentInChildren<LevelManager>(true)) {
      // Until start has run the id is 0; try_emplace keeps the first Level stored under an id.
      manager->AddNewLevel(LevelId, this);
      return;
    }
}

}  // namespace cr
