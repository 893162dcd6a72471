/*
 * Gathers the lamps on creation, hides them at start, then copies the controller's IsStuck to them
 * in each late update, once that frame's update has refreshed it.
 */
#include "vehicle/EmergencyLightsController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "vehicle/CarController.h"
#include "vehicle/LampSwitch.h"

namespace cr {

void EmergencyLightsController::awake() {
  // Must run before start hides the lamps, because only active descendants are collected.
  _childs = collectLamps(gameObject());
  _carController = gameObject().getComponentInParent<CarController>();
}

void EmergencyLightsController::start() {
  switchLamps(_childs, false);
  if (!_carController)
    log::error("EmergencyLightsController: no CarController on '" + gameObject().name() + "' or its parents");
}

void EmergencyLightsController::lateUpdate() {
  if (!_carController) return;  // logged once where it started
  switchLamps(_childs, _carController->IsStuck);
}

}  // namespace cr
