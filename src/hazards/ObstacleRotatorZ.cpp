/*
 * Turns the barrier by a frame's share of its speed until contact with a player-tagged object sets
 * OnMove; touch forecasts use the same axis and speed through turnIn(), so they match the motion.
 */
#include "hazards/ObstacleRotatorZ.h"

#include <algorithm>
#include <array>

#include "game/ObjectNames.h"
#include "hazards/HazardGeometry.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cr {

void ObstacleRotatorZ::start() { OnMove = false; }

void ObstacleRotatorZ::update() {
  if (OnMove) return;
  // Scaled by frame time, so speed 90 over a 0.02 s frame turns 1.8 degrees.
  turnAboutLocalAxis(gameObject(), Vec3::forward(), float(_rotatorSpeed) * world().time().deltaTime, _body, _turn);
}

void ObstacleRotatorZ::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->compareTag(names::PlayerTag)) OnMove = true;
}

bool ObstacleRotatorZ::touches(Vec3 worldPoint, float radius, float secondsFromNow) const {
  return sweptBoxesTouch(_sweptBoxes, gameObject(), Vec3::forward(), turnIn(secondsFromNow), worldPoint, radius);
}

bool ObstacleRotatorZ::touchesAtAny(Vec3 worldPoint, float radius, std::span<const float> secondsFromNow) const {
  std::array<float, 8> degrees{};
  // Times past the eighth are ignored; an empty list leaves n at 0 and passes no angles on.
  const std::size_t n = std::min(secondsFromNow.size(), degrees.size());
  for (std::size_t i = 0; i < n; ++i) degrees[i] = turnIn(secondsFromNow[i]);
  return sweptBoxesTouchAny(_sweptBoxes, gameObject(), Vec3::forward(), std::span(degrees.data(), n), worldPoint,
                            radius);
}

float ObstacleRotatorZ::reach() const { return sweptRadius(gameObject(), Vec3::forward()); }

}  // namespace cr
