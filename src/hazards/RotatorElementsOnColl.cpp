/*
 * Passes a touch by the player up to the rotator by setting its flag; the rotator is looked up
 * once, in start, and not again on contact.
 */
#include "hazards/RotatorElementsOnColl.h"

#include "game/ObjectNames.h"
#include "hazards/ObstacleRotatorZ.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace cr {

void RotatorElementsOnColl::start() { _obstacleRotatorZ = gameObject().getComponentInParent<ObstacleRotatorZ>(); }

void RotatorElementsOnColl::onCollisionEnter(const Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag(names::PlayerTag)) return;
  if (!_obstacleRotatorZ) {
    log::error("RotatorElementsOnColl on '" + gameObject().name() + "': no ObstacleRotatorZ on it or its parents");
    return;
  }
  // Nothing here clears the flag, so further contacts change nothing.
  _obstacleRotatorZ->OnMove = true;
}

}  // namespace cr
