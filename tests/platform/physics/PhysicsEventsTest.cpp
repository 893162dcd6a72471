// Trigger and contact events: one enter and one leave per pair of objects, delivered after the
// step to both sides (and to the body's object for a child collider), leaves on hide and destroy.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "support/PhysicsWorld.h"

using namespace cr;
using cr::testutil::PhysicsWorldFixture;

namespace {

struct EventLog : Component {
  std::vector<std::string>* out = nullptr;
  std::string who;
  void onTriggerEnter(Collider& c) override { out->push_back(who + " enter " + c.gameObject().name()); }
  void onTriggerExit(Collider& c) override { out->push_back(who + " exit " + c.gameObject().name()); }
  void onCollisionEnter(const Collision& c) override {
    out->push_back(who + " hit " + c.gameObject->name() + " tag " + c.gameObject->tag());
  }
  void onCollisionExit(const Collision& c) override { out->push_back(who + " unhit " + c.gameObject->name()); }
};

EventLog* logOn(GameObject* g, std::vector<std::string>& out) {
  auto* l = g->addComponent<EventLog>();
  l->out = &out;
  l->who = g->name();
  return l;
}

int countOf(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }

}  // namespace

TEST(PhysicsEvents, FallingBodyEntersTriggerOnceAndLandsWithOneContact) {
  std::vector<std::string> ev;  // outlives the world, whose teardown still reports leaves
  PhysicsWorldFixture f;
  GameObject* floor = f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* zone = f.box("Zone", {0, 0.5f, 0}, {2, 1, 2}, 0, true);
  GameObject* crate = f.box("Crate", {0, 2, 0}, {0.4f, 0.4f, 0.4f}, 1);
  // Two colliders on the crate's object still make one pair with each other object.
  crate->addComponent<SphereCollider>()->radius = 0.15f;
  crate->setTag("Player");
  logOn(zone, ev);
  logOn(crate, ev);
  logOn(floor, ev);
  f.steps(150);
  EXPECT_EQ(countOf(ev, "Zone enter Crate"), 1);
  EXPECT_EQ(countOf(ev, "Crate enter Zone"), 1);
  EXPECT_EQ(countOf(ev, "Floor hit Crate tag Player"), 1);
  EXPECT_EQ(countOf(ev, "Crate hit Floor tag Untagged"), 1);
  EXPECT_EQ(countOf(ev, "Zone exit Crate"), 0);
  EXPECT_EQ(countOf(ev, "Floor unhit Crate"), 0);  // resting contact does not flicker
  EXPECT_NEAR(crate->transform().position().y, 0.2f, 0.01f);
}

TEST(PhysicsEvents, HidingOrDestroyingInsideATriggerLeavesOnce) {
  for (bool destroy : {false, true}) {
    std::vector<std::string> ev;
    PhysicsWorldFixture f;
    f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* zone = f.box("Zone", {0, 0.5f, 0}, {2, 1, 2}, 0, true);
    GameObject* crate = f.box("Crate", {0, 0.2f, 0}, {0.4f, 0.4f, 0.4f}, 1);
    logOn(zone, ev);
    f.steps(5);
    ASSERT_EQ(countOf(ev, "Zone enter Crate"), 1);
    if (destroy) f.world.destroy(crate);
    else crate->setActive(false);
    // The leave arrives at once (a hide) or when the destruction happens (end of that frame).
    if (destroy) f.steps(1);
    EXPECT_EQ(countOf(ev, "Zone exit Crate"), 1) << (destroy ? "destroy" : "hide");
    f.steps(5);
    EXPECT_EQ(countOf(ev, "Zone exit Crate"), 1);
    if (!destroy) {
      crate->setActive(true);
      f.steps(3);
      EXPECT_EQ(countOf(ev, "Zone enter Crate"), 2);  // shown again inside: a new enter
    }
  }
}

TEST(PhysicsEvents, ChildColliderReportsToItsObjectAndToTheBodyObject) {
  std::vector<std::string> ev;  // outlives the world, whose teardown still reports leaves
  PhysicsWorldFixture f;
  f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* zone = f.box("Zone", {3, 0.5f, 0}, {1, 1, 1}, 0, true);
  GameObject* car = f.box("Car", {0, 0.3f, 0}, {0.4f, 0.2f, 0.6f}, 1);
  GameObject* bumper = f.world.createObject("Bumper", car);
  bumper->transform().setLocalPosition({0.5f, 0, 0});
  bumper->addComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
  logOn(zone, ev);
  logOn(car, ev);
  logOn(bumper, ev);
  f.steps(10);
  // Slide the car along x until the bumper (not the body) reaches the zone.
  auto* rb = car->getComponent<Rigidbody>();
  for (int i = 0; i < 200 && countOf(ev, "Zone enter Bumper") == 0; ++i) {
    rb->setVelocity({1, rb->velocity().y, 0});
    f.steps(1);
  }
  EXPECT_EQ(countOf(ev, "Zone enter Bumper"), 1);
  EXPECT_EQ(countOf(ev, "Bumper enter Zone"), 1);
  EXPECT_EQ(countOf(ev, "Car enter Zone"), 1);  // the body's object hears of its child's pair
  EXPECT_EQ(countOf(ev, "Zone enter Car"), 0);  // the body itself is not inside yet
}

TEST(PhysicsEvents, HandlerThatHidesTheOtherSideGetsAConsistentSequence) {
  std::vector<std::string> ev;  // outlives the world, whose teardown still reports leaves
  PhysicsWorldFixture f;
  struct Hider : Component {
    void onTriggerEnter(Collider& c) override { c.gameObject().setActive(false); }
  };
  f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* zone = f.box("Zone", {0, 0.5f, 0}, {2, 1, 2}, 0, true);
  GameObject* a = f.box("A", {0, 0.2f, 0}, {0.3f, 0.3f, 0.3f}, 1);
  GameObject* b = f.box("B", {0.5f, 0.2f, 0}, {0.3f, 0.3f, 0.3f}, 1);
  zone->addComponent<Hider>();
  logOn(zone, ev);
  logOn(a, ev);
  logOn(b, ev);
  f.steps(3);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  // Every enter that was delivered has its exit; none arrives twice.
  for (const char* name : {"A", "B"}) {
    std::string n = name;
    EXPECT_EQ(countOf(ev, "Zone enter " + n), countOf(ev, "Zone exit " + n)) << n;
    EXPECT_LE(countOf(ev, "Zone exit " + n), 1) << n;
  }
}
