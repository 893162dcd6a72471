/*
 * Stores the active scene's name in start; RestartLevel loads that name, so start must run first.
 */
#include "level/RestartScene.h"

#include "platform/core/World.h"

namespace cr {

void RestartScene::start() { _actualLevel = world().activeSceneName(); }

void RestartScene::RestartLevel() { world().loadScene(_actualLevel); }

}  // namespace cr
