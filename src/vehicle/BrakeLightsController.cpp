/*
 * Collects the lamps and the car once on creation, then sets the lamps every frame from the brake
 * torque found on the driven wheels.
 */
#include "vehicle/BrakeLightsController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "vehicle/CarController.h"
#include "vehicle/LampSwitch.h"

namespace cr {

void BrakeLightsController::awake() {
  _childs = collectLamps(gameObject());
  _carController = gameObject().getComponentInParent<CarController>();
}

void BrakeLightsController::start() {
  // Comes before the controller check, so the lamps start hidden even when no car is found.
  switchLamps(_childs, false);
  if (!_carController)
    log::error("BrakeLightsController: no CarController on '" + gameObject().name() + "' or its parents");
}

// Needs _carController to be set; lateUpdate() checks that before calling. One braked wheel is
// enough, and torque on an undriven axle is ignored.
bool BrakeLightsController::braking() const {
  for (const AxleInfo& a : _carController->axleInfos) {
    if (!a.motor) continue;
    if ((a.leftWheel && a.leftWheel->brakeTorque > 0) || (a.rightWheel && a.rightWheel->brakeTorque > 0)) return true;
  }
  return false;
}

void BrakeLightsController::lateUpdate() {
  if (!_carController) return;  // logged once where it started
  switchLamps(_childs, braking());
}

}  // namespace cr
