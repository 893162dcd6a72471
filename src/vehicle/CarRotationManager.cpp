/*
 * Each frame's finger movement becomes one small turn added to the holder's rotation.
 */
#include "vehicle/CarRotationManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cr {

void CarRotationManager::update() {
  const Input& input = world().input();
  if (input.touchCount() < 1) return;
  _touch = input.touches().front();
  if (_touch.phase != TouchPhase::Moved || !_carAreaPressed || !_carDisplayHolder) return;
  _rotationY = Quat::euler(0, -(_touch.deltaPosition.x * _rotationSpeed), 0);
  Transform& t = _carDisplayHolder->transform();
  // Multiplying on the left turns about the world's vertical axis, even for a tilted holder.
  t.setRotation(_rotationY * t.rotation());
}

}  // namespace cr
