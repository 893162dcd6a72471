#pragma once
// A world with the physics system and helpers to build bodies, for the physics tests.
#include <memory>

#include "platform/bullet/BulletPhysics.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cr::testutil {

struct PhysicsWorldFixture {
  World world;
  std::unique_ptr<WorldSystem> physics = createPhysicsSystem();

  PhysicsWorldFixture() {
    world.addSystem(physics.get());
    world.time().fixedDeltaTime = 0.02f;
  }
  ~PhysicsWorldFixture() {
    // Components leave the simulation before the system goes.
    for (GameObject* r : world.roots()) world.destroy(r);
    world.step(0.f);
    world.removeSystem(physics.get());
  }
  // One frame holding exactly one physics step.
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(world.time().fixedDeltaTime);
  }
  GameObject* box(const std::string& name, Vec3 pos, Vec3 size, float mass = 0, bool trigger = false) {
    GameObject* g = world.createObject(name);
    g->transform().setPosition(pos);
    if (mass > 0) g->addComponent<Rigidbody>()->mass = mass;
    auto* c = g->addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return g;
  }
};

}  // namespace cr::testutil
