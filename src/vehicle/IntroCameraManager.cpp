/*
 * Runs once in start. Hiding the interface comes first, so it stays hidden even if a missing skip
 * button or director ends the method early; without the button the flight does not play either.
 */
#include "vehicle/IntroCameraManager.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "platform/render/PlayableDirector.h"
#include "vehicle/CamerasController.h"

namespace cr {

void IntroCameraManager::start() {
  for (GameObject* o : _uI)
    if (o && world().alive(o)) o->setActive(false);
  if (!_skipIntroButton) return log::error("IntroCameraManager: no skip button");
  _skipIntroButton->setActive(true);
  auto* cameras = findComponent<CamerasController>(world(), names::Cameras);
  PlayableDirector* intro = cameras ? cameras->introDirector() : nullptr;
  if (!intro) return log::error("IntroCameraManager: no intro director to play");
  intro->Play();
}

}  // namespace cr
