// The engine's Bullet world walks only the objects that can take part in a step; it must simulate
// exactly what Bullet's own world does with the same objects, to the bit, also while objects join
// and leave.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/bullet/BulletWorld.h"

namespace {

// Drops two stacks of boxes beside a moving kinematic paddle among static blocks; a static block
// leaves and another joins at step 30, a box joins at step 60. Returns every body's pose,
// velocities and island after each step.
template <class WorldType>
std::vector<float> simulate() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  WorldType world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity({0, -9.81f, 0});
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto addStatic = [&](btVector3 half, btVector3 at) {
    shapes.push_back(std::make_unique<btBoxShape>(half));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    o->getWorldTransform().setOrigin(at);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(o.get());
    o->forceActivationState(ISLAND_SLEEPING);
    statics.push_back(std::move(o));
  };
  auto addBody = [&](btScalar mass, btVector3 at, bool kinematic) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.1f, 0.1f, 0.1f)));
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shapes.back().get(), inertia);
    ci.m_startWorldTransform.setOrigin(at);
    auto b = std::make_unique<btRigidBody>(ci);
    if (kinematic) {
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(b.get());
    bodies.push_back(std::move(b));
  };
  addStatic({5, 0.5f, 5}, {0, -0.5f, 0});
  for (int i = 0; i < 12; ++i) addStatic({0.1f, 0.1f, 0.1f}, {-2.f + 0.35f * i, 0.1f, 1.f});
  addBody(0, {0.6f, 0.1f, 0}, true);
  for (int i = 0; i < 3; ++i) {
    addBody(1, {0, 0.1f + 0.21f * i, 0}, false);
    addBody(1, {0.9f, 0.3f + 0.25f * i, 0.05f * i}, false);
  }
  std::vector<float> out;
  for (int step = 0; step < 90; ++step) {
    if (step == 30) {
      world.removeCollisionObject(statics[3].get());
      addStatic({0.2f, 0.2f, 0.2f}, {0.3f, 0.2f, 0.3f});
    }
    if (step == 60) addBody(2, {0.3f, 1.f, 0.3f}, false);
    // The paddle sweeps through the second stack, turning for a while, then stands, then slides on.
    btTransform paddle = bodies[0]->getWorldTransform();
    if (step < 70) paddle.setOrigin(paddle.getOrigin() + btVector3(0.01f, 0, 0));
    if (step >= 40 && step < 55) paddle.setRotation(paddle.getRotation() * btQuaternion(btVector3(0, 1, 0), 0.05f));
    if (step < 60 || step >= 75) bodies[0]->setWorldTransform(paddle);
    world.stepSimulation(0.02f, 0, 0.02f);
    for (const auto& b : bodies) {
      const btTransform& t = b->getWorldTransform();
      for (int k = 0; k < 3; ++k) out.push_back(t.getOrigin()[k]);
      const btQuaternion q = t.getRotation();
      for (int k = 0; k < 4; ++k) out.push_back(q[k]);
      for (int k = 0; k < 3; ++k) out.push_back(b->getLinearVelocity()[k]);
      for (int k = 0; k < 3; ++k) out.push_back(b->getAngularVelocity()[k]);
      out.push_back(float(b->getIslandTag()));
      out.push_back(float(b->getActivationState()));
    }
  }
  for (const auto& b : bodies) world.removeRigidBody(b.get());
  for (const auto& o : statics)
    if (o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
  return out;
}

}  // namespace

TEST(BulletWorld, SimulatesWhatBulletsOwnWorldDoesToTheBit) {
  const std::vector<float> own = simulate<btDiscreteDynamicsWorld>();
  const std::vector<float> ours = simulate<cr::BulletWorld>();
  ASSERT_EQ(own.size(), ours.size());
  int differing = 0;
  for (std::size_t i = 0; i < own.size(); ++i)
    if (std::memcmp(&own[i], &ours[i], sizeof(float)) != 0) ++differing;
  EXPECT_EQ(differing, 0) << "of " << own.size() << " values";
}
