/*
 * Polls the gear lever instead of being told of a shift: awake gathers the lamps and the lever,
 * start darkens the lamps, and lateUpdate sets them from the lever every frame. With no lever
 * found, they stay as start left them.
 */
#include "vehicle/ReversingLighgtsController.h"

#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "vehicle/GearBoxManager.h"
#include "vehicle/LampSwitch.h"

namespace cr {

void ReversingLighgtsController::awake() {
  _childs = collectLamps(gameObject());
  GameObject* g = world().find(names::GearBoxManager);
  _drivingForward = g ? g->getComponent<GearBoxManager>() : nullptr;
}

void ReversingLighgtsController::start() {
  switchLamps(_childs, false);
  if (!_drivingForward) log::error("ReversingLighgtsController: no GearBoxManager found under \"GearBoxManager\"");
}

void ReversingLighgtsController::lateUpdate() {
  if (!_drivingForward) return;  // logged once where it started
  switchLamps(_childs, !_drivingForward->DrivingForward);
}

}  // namespace cr
