/*
 * Looks up the car and the button's Animator once in start, then passes the stuck flag from one to
 * the other every frame; if either lookup failed, update does nothing.
 */
#include "menus/PauseScale.h"

#include "game/ObjectNames.h"
#include "platform/core/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "vehicle/CarController.h"

namespace cr {

void PauseScale::start() {
  if (GameObject* player = world().find(names::Player))
    _carController = player->getComponentInChildren<CarController>();
  _animator = gameObject().getComponent<Animator>();
  if (!_carController || !_animator)
    log::error("PauseScale: no CarController below the player or no Animator on the pause button");
}

void PauseScale::update() {
  // The car pointer is kept across frames, so its object must be checked for being alive before
  // IsStuck is read. The null tests come first because the alive check dereferences the pointer.
  if (!_carController || !_animator || !world().alive(&_carController->gameObject())) return;
  _isStuck = _carController->IsStuck;
  _animator->SetBool("IsPulse", _isStuck);
}

}  // namespace cr
