#include "hazards/CarCrusherManager.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace cr {

void CarCrusherManager::BollardChanger(Transform* ObjectPos, GameObject* Object) {
  // Two entries in one frame (the standing bollard is only marked until the frame ends) flatten it once.
  if (!ObjectPos || !Object || Object->destroyed()) return;
  if (!_crushedBollard) {
    log::error("CarCrusherManager on '" + gameObject().name() + "': no flattened-bollard template");
    return;
  }
  Object->setParent(&gameObject(), true);
  _instantiatedObject = instantiate(world(), *_crushedBollard, &ObjectPos->gameObject());
  if (_instantiatedObject) _instantiatedObject->setParent(_obstacles, true);
  world().destroy(Object);
}

}  // namespace cr
