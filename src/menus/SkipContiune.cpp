/*
 * Stores the scene index and the skip balance in start, and Continue decides from these stored
 * values alone.
 */
#include "menus/SkipContiune.h"

#include <string>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "progress/MainLevelManager.h"

namespace cr {

void SkipContiune::start() {
  _sceneIndex = world().activeSceneBuildIndex();
  if (MainLevelManager* store = findComponent<MainLevelManager>(world(), names::MainLevelManager))
    _skipsAmount = store->SkipsAmount;
  else
    log::error("SkipContiune: no MainLevelManager found");
}

void SkipContiune::Continue() {
  // From build index 5 with 2 skips at the start this loads index 6; with 0, which is also the
  // value when no store was found, it loads the main menu.
  if (_skipsAmount > 0) world().loadScene(_sceneIndex + 1);
  else world().loadScene(std::string(names::MainMenuScene));
}

}  // namespace cr
