#include "level/RestartScene.h"

#include "platform/world.h"

namespace cr {

void RestartScene::start() { _actualLevel = world().activeSceneName(); }

void RestartScene::RestartLevel() { world().loadScene(_actualLevel); }

}  // namespace cr
