#include "hazards/ObstacleRotatorZ.h"

#include "game/ObjectNames.h"
#include "hazards/HazardGeometry.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cr {

void ObstacleRotatorZ::start() { OnMove = false; }

void ObstacleRotatorZ::update() {
  if (OnMove) return;
  turnAboutLocalAxis(gameObject(), Vec3::forward(), float(_rotatorSpeed) * world().time().deltaTime, _body);
}

void ObstacleRotatorZ::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->compareTag(names::PlayerTag)) OnMove = true;
}

bool ObstacleRotatorZ::touches(Vec3 worldPoint, float radius, float secondsFromNow) const {
  return sweptBoxesTouch(_sweptBoxes, gameObject(), Vec3::forward(), turnIn(secondsFromNow), worldPoint, radius);
}

bool ObstacleRotatorZ::mayTouch(Vec3 worldPoint, float radius) const {
  return sweptBoxesMayTouch(_sweptBoxes, gameObject(), Vec3::forward(), worldPoint, radius);
}

float ObstacleRotatorZ::reach() const { return sweptRadius(gameObject(), Vec3::forward()); }

}  // namespace cr
