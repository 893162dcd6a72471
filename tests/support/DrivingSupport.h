#pragma once
// The proving ground for scene-level driving tests: a headless game in "DrivingTest" with the
// player's car, and helpers to press keys and read the car.
#include <memory>
#include <string>

#include "app/Game.h"
#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "vehicle/CarController.h"

namespace cr::testutil {

class DrivingGround {
 public:
  explicit DrivingGround(const std::string& dataDir, const std::string& scene = "DrivingTest") {
    GameOptions o;
    o.memoryPrefs = true;
    o.dataDir = dataDir;
    o.startScene = scene;
    game = std::make_unique<Game>(o);
    started = game->start();
  }
  World& world() { return game->world(); }
  CarController* car() {
    GameObject* p = world().find(names::Player);
    return p ? p->getComponentInChildren<CarController>() : nullptr;
  }
  Rigidbody* body() { return car() ? car()->rb : nullptr; }
  void key(const std::string& name, bool down) {
    world().input().push(InputEvent{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, {}, name});
  }
  void seconds(float s) { game->runFrames(int(s * 60 + 0.5f)); }
  // Places the car's root so the body sits at pos facing yawDeg (its spring at rest height).
  void place(Vec3 pos, Vec3 eulerDeg) {
    GameObject* p = world().find(names::Player);
    p->transform().setPosition(pos);
    p->transform().setEulerAngles(eulerDeg);
  }

  std::unique_ptr<Game> game;
  bool started = false;
};

}  // namespace cr::testutil
