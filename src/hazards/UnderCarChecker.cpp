#include "hazards/UnderCarChecker.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "hazards/CarCrusherManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace cr {

void UnderCarChecker::awake() {
  // The car is a template of its own and cannot name the level's crusher: look it up.
  if (!_carCrusherManager) _carCrusherManager = findComponent<CarCrusherManager>(world(), names::CarCrusherManager);
}

void UnderCarChecker::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(names::BollardTag)) return;
  if (!_carCrusherManager) awake();
  if (!_carCrusherManager) {
    log::error("UnderCarChecker: no CarCrusherManager in the scene");
    return;
  }
  _carCrusherManager->BollardChanger(&other.transform(), &other.gameObject());
}

}  // namespace cr
