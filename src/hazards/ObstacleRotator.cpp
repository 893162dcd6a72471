/*
 * Spins a barrier about its local up axis until the player hits it, and predicts for callers
 * whether its boxes will touch a sphere.
 */
#include "hazards/ObstacleRotator.h"

#include "game/ObjectNames.h"
#include "hazards/HazardGeometry.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cr {

void ObstacleRotator::start() { _onMove = false; }

void ObstacleRotator::update() {
  // True means stopped, despite the name.
  if (_onMove) return;
  // Degrees per second times frame time: 90 at 0.02 s turns 1.8 degrees.
  turnAboutLocalAxis(gameObject(), Vec3::up(), float(_rotatorSpeed) * world().time().deltaTime, _body, _turn);
}

void ObstacleRotator::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->compareTag(names::PlayerTag)) _onMove = true;
}

bool ObstacleRotator::touches(Vec3 worldPoint, float radius, float secondsFromNow) const {
  return sweptBoxesTouch(_sweptBoxes, gameObject(), Vec3::up(), turnIn(secondsFromNow), worldPoint, radius);
}

float ObstacleRotator::reach() const { return sweptRadius(gameObject(), Vec3::up()); }

}  // namespace cr
