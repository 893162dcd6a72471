#include "level/CarRecovery.h"

#include <algorithm>
#include <cmath>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "progress/MainLevelManager.h"
#include "vehicle/CarController.h"
#include "vehicle/RunReporter.h"

namespace cr {

bool CarRecovery::findCar() {
  if (_car && _body && world().alive(_body)) return true;
  _root = world().find(names::Player);
  _car = _root ? _root->getComponentInChildren<CarController>() : nullptr;
  _body = _car && _car->rb ? &_car->rb->gameObject() : nullptr;
  return _body != nullptr;
}

void CarRecovery::update() {
  if (!findCar()) return;
  if (!_started) {
    // The first frame, not start(): a checkpoint restart places the car before the first frame.
    _started = true;
    _startPosition = _root->transform().position();
    _startRotation = _root->transform().rotation();
    _bodyLocalPosition = _body->transform().localPosition();
    _bodyLocalRotation = _body->transform().localRotation();
  }
  Vec3 position;
  Quat rotation;
  restartPoint(position, rotation);
  const float floor = std::min(position.y, _startPosition.y) - FallDepth;
  if (_body->transform().position().y < floor) {
    _upsideDown = 0;
    returnToRestartPoint();
    RunReporter::post(world(), "returned", {{"reason", "fell"}});
    return;
  }
  const float upY = _body->transform().up().y;
  if (upY < std::cos(TiltLimit * kDeg2Rad)) {
    _upsideDown += world().time().deltaTime;
  } else {
    _upsideDown = 0;
  }
  if (_upsideDown >= UpsideDownSeconds) {
    _upsideDown = 0;
    setBackOnWheels();
    RunReporter::post(world(), "returned", {{"reason", "upsideDown"}});
  }
}

// The checkpoint passed last in this run as the progress store keeps it, else the level's start.
void CarRecovery::restartPoint(Vec3& position, Quat& rotation) {
  position = _startPosition;
  rotation = _startRotation;
  auto* store = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!store || !store->CheckpointActive || store->LastCheckpointName.empty()) return;
  if (GameObject* gate = world().find(store->LastCheckpointName)) {
    position = gate->transform().position();
    rotation = gate->transform().rotation();
  }
}

// The whole car goes back as the level placed it: its root on the restart point, the body at its
// place under the root.
void CarRecovery::returnToRestartPoint() {
  Vec3 position;
  Quat rotation;
  restartPoint(position, rotation);
  _root->transform().setPosition(position);
  _root->transform().setRotation(rotation);
  _body->transform().setLocalPosition(_bodyLocalPosition);
  _body->transform().setLocalRotation(_bodyLocalRotation);
  stopCar();
}

// Upright where it lies, keeping its heading, a little above the spot.
void CarRecovery::setBackOnWheels() {
  Transform& t = _body->transform();
  Vec3 f = t.forward();
  f.y = 0;
  if (f.sqrLength() < 1e-6f) {
    // Nose straight up or down: the roof or the floor of the car points along the heading.
    f = t.up() * (t.forward().y > 0 ? -1.f : 1.f);
    f.y = 0;
  }
  if (f.sqrLength() < 1e-6f) f = Vec3::forward();
  t.setRotation(Quat::lookRotation(f.normalized(), Vec3::up()));
  t.setPosition(t.position() + Vec3::up() * RightingLift);
  stopCar();
}

void CarRecovery::stopCar() {
  _car->rb->setVelocity({});
  _car->rb->setAngularVelocity({});
}

}  // namespace cr
