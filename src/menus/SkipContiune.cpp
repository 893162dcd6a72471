#include "menus/SkipContiune.h"

#include <string>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/SceneFlow.h"
#include "platform/core/Log.h"
#include "progress/MainLevelManager.h"

namespace cr {

void SkipContiune::start() {
  _sceneIndex = world().activeSceneBuildIndex();
  if (MainLevelManager* store = findComponent<MainLevelManager>(world(), names::MainLevelManager))
    _skipsAmount = store->SkipsAmount;
  else log::error("SkipContiune: no MainLevelManager found");
}

void SkipContiune::Continue() {
  // After the last scene of the build order there is nowhere to move on to but the menu.
  const int next = _skipsAmount > 0 ? nextBuildIndex(world(), _sceneIndex) : -1;
  if (next >= 0) world().loadScene(next);
  else world().loadScene(std::string(names::MainMenuScene));
}

}  // namespace cr
