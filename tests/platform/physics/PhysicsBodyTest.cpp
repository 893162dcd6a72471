// Rigid bodies, kinematic props, queries, the friction curve and its loading.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Registration.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneLoader.h"
#include "support/PhysicsWorld.h"

using namespace cr;
using cr::testutil::PhysicsWorldFixture;

// Only Z translation and yaw stay free here, so the ball's hit may slide or turn the car but must
// not shift or tilt it along a frozen axis.
TEST(Rigidbody, FrozenAxesStayExactlyWhereTheyWere) {
  PhysicsWorldFixture f;
  f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* car = f.box("Car", {0, 0.1f, 0}, {0.2f, 0.1f, 0.3f}, 1);
  GameObject* ball = f.box("Ball", {-1, 0.1f, 0.02f}, {0.1f, 0.1f, 0.1f}, 2);
  auto* rb = car->getComponent<Rigidbody>();
  // The car starts with its underside 0.05 above the floor, so it needs these steps to land before
  // its resting pose is recorded.
  f.steps(20);
  rb->setAngularVelocity({3, 5, 7});  // spinning fast: the gyroscopic term would tilt it
  rb->setConstraints(kFreezePositionX | kFreezePositionY | kFreezeRotationX | kFreezeRotationZ);
  Vec3 p0 = car->transform().position();
  Quat q0 = car->transform().rotation();
  ball->getComponent<Rigidbody>()->setVelocity({6, 0, 0});  // hits the car off-centre
  for (int i = 0; i < 100; ++i) {
    f.steps(1);
    Vec3 p = car->transform().position();
    // Compared exactly, not with a tolerance: a frozen axis may not pick up even rounding drift
    // over the 100 steps.
    EXPECT_EQ(p.x, p0.x);
    EXPECT_EQ(p.y, p0.y);
    Vec3 up = car->transform().up();
    EXPECT_NEAR(up.y, 1.f, 1e-5f) << "no tilt through frozen X and Z";
    EXPECT_EQ(rb->velocity().x, 0.f);
    EXPECT_EQ(rb->angularVelocity().x, 0.f);
  }
  EXPECT_NE(car->transform().rotation(), q0) << "free yaw still turns";
  // Everything frozen: not a bit of motion.
  rb->setConstraints(kFreezeAll);
  // The pose is sampled one step after the freeze, and the 60 steps that follow must leave it
  // exactly equal.
  f.steps(1);
  Vec3 p1 = car->transform().position();
  Quat q1 = car->transform().rotation();
  ball->transform().setPosition({-0.5f, 0.1f, 0});
  ball->getComponent<Rigidbody>()->setVelocity({8, 0, 0});
  f.steps(60);
  EXPECT_EQ(car->transform().position(), p1);
  EXPECT_EQ(car->transform().rotation(), q1);
}

TEST(Rigidbody, KinematicPropMovedByTransformPushesADynamicBody) {
  PhysicsWorldFixture f;
  f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* pusher = f.box("Pusher", {-1, 0.2f, 0}, {0.2f, 0.4f, 1}, 1);
  // The mass of 1 gives the box its Rigidbody; the flag then stops forces from moving it, so its
  // transform alone decides where it goes.
  pusher->getComponent<Rigidbody>()->isKinematic = true;
  GameObject* crate = f.box("Crate", {0, 0.1f, 0}, {0.2f, 0.2f, 0.2f}, 0.5f);
  f.steps(10);
  for (int i = 0; i < 60; ++i) {
    pusher->transform().translate({0.02f, 0, 0});  // 1 m/s
    f.steps(1);
  }
  // 60 moves of 0.02 from x = -1 end at 0.2. The front face closes the 0.8 gap in 40 steps and
  // pushes for the last 20, ending at 0.3, so a crate of half-width 0.1 should be near 0.4; 0.25
  // leaves slack.
  EXPECT_NEAR(pusher->transform().position().x, 0.2f, 1e-4f) << "kinematic bodies go where they are put";
  EXPECT_GT(crate->transform().position().x, 0.25f) << "and push what is in the way";
}

TEST(Rigidbody, TeleportByTransformAndCentreOfMass) {
  PhysicsWorldFixture f;
  f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* b = f.box("B", {0, 0.1f, 0}, {0.2f, 0.2f, 0.2f}, 1);
  auto* rb = b->getComponent<Rigidbody>();
  rb->setCenterOfMass({0, -0.05f, 0});
  f.steps(5);
  // The box rests with its middle at y = 0.1, and the local offset of -0.05 puts the centre of
  // mass at 0.05.
  EXPECT_NEAR(rb->worldCenterOfMass().y, 0.05f, 2e-3f);
  // A transform written between steps has to move the simulated body; otherwise the next step
  // would put the box back at its old place.
  b->transform().setPosition({3, 1, 0});
  f.steps(1);
  EXPECT_NEAR(b->transform().position().x, 3.f, 1e-4f);
  EXPECT_LT(b->transform().position().y, 1.f);  // and falls from there
}

// Quadratic air drag: a body at 10 m/s with airDrag k and mass m slows as v0 / (1 + k v0 t / m);
// a body without it keeps its speed.
TEST(Rigidbody, AirDragSlowsWithTheSquareOfTheSpeed) {
  PhysicsWorldFixture f;
  GameObject* dragged = f.box("Dragged", {0, 5, 0}, {0.2f, 0.1f, 0.3f}, 2);
  // Three metres to the side, so the two bodies cannot touch and drag is the only difference
  // between them.
  GameObject* free = f.box("Free", {3, 5, 0}, {0.2f, 0.1f, 0.3f}, 2);
  for (GameObject* g : {dragged, free}) {
    auto* rb = g->getComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setVelocity({0, 0, 10});
  }
  dragged->getComponent<Rigidbody>()->airDrag = 0.2f;
  f.steps(50);  // 1 s
  // With k = 0.2, v0 = 10, t = 1 and m = 2 the formula gives 10 / 2 = 5. The tolerance allows for
  // drag being applied in discrete steps.
  EXPECT_NEAR(dragged->getComponent<Rigidbody>()->velocity().z, 10 / (1 + 0.2f * 10 * 1 / 2), 0.1f);
  EXPECT_NEAR(free->getComponent<Rigidbody>()->velocity().z, 10, 1e-4f);
}

// A fast body is swept back out of a thin solid it passed through in one step, static or moving,
// and one that passes nothing (a wall beside its path, a trigger on it) keeps its speed.
TEST(Rigidbody, FastBodyStopsAtAThinSolidAndOnlyThere) {
  struct Case {
    const char* what;
    Vec3 wallAt;
    bool kinematic, trigger, stops;
  } cases[] = {
      {"static wall across", {2, 0, 0}, false, false, true},
      {"kinematic wall across", {2, 0, 0}, true, false, true},
      {"wall beside the path", {2, 0, 0.4f}, false, false, false},
      {"trigger across", {2, 0, 0}, false, true, false},
  };
  for (const Case& c : cases) {
    PhysicsWorldFixture f;
    // Mass 0 makes a static wall without a Rigidbody. The wall is 0.3 deep, so the one at z = 0.4
    // starts at z = 0.25, clear of the ball's side at 0.05.
    GameObject* wall = f.box("Wall", c.wallAt, {0.02f, 1, 0.3f}, c.kinematic ? 1.f : 0.f, c.trigger);
    if (c.kinematic) wall->getComponent<Rigidbody>()->isKinematic = true;
    GameObject* ball = f.box("Ball", {0, 0, 0}, {0.1f, 0.1f, 0.1f}, 1);
    auto* rb = ball->getComponent<Rigidbody>();
    rb->useGravity = false;
    rb->continuousCollision = true;
    rb->setVelocity({50, 0, 0});  // 1 m a step, fifty times the wall's thickness
    // Unhindered, three steps carry the ball to x = 3, well past the wall at 2, which is why the
    // passing cases expect more than 2.9.
    f.steps(3);
    if (c.stops) {
      EXPECT_LT(ball->transform().position().x, 2.f) << c.what;
      // An upper bound only, so a ball that bounces back with negative speed also passes.
      EXPECT_LT(rb->velocity().x, 1.f) << c.what;
    } else {
      EXPECT_GT(ball->transform().position().x, 2.9f) << c.what;
      EXPECT_NEAR(rb->velocity().x, 50.f, 1e-3f) << c.what;
    }
  }
}

TEST(PhysicsQueries, RaysAndSweepsHitSolidsAndTriggersOnlyWhenAsked) {
  PhysicsWorldFixture f;
  GameObject* floor = f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* zone = f.box("Zone", {0, 1, 0}, {1, 1, 1}, 0, true);
  GameObject* ramp = f.world.createObject("Ramp");
  ramp->transform().setPosition({3, 0.5f, 0});
  ramp->addComponent<MeshCollider>()->mesh = "wedge";  // slope rising toward +z
  RaycastHit hit;
  // The ray crosses the zone on its way down, yet reports the floor's top at y = 0, because
  // triggers are skipped by default.
  ASSERT_TRUE(Physics::raycast(f.world, {0, 3, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.gameObject(), floor);
  EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
  ASSERT_TRUE(Physics::raycast(f.world, {0, 3, 0}, {0, -1, 0}, 10, hit, QueryTriggers::Collide));
  EXPECT_EQ(hit.gameObject(), zone);
  EXPECT_FALSE(Physics::raycast(f.world, {0, 3, 0}, {0, 1, 0}, 10, hit));
  ASSERT_TRUE(Physics::raycast(f.world, {3, 3, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.gameObject(), ramp);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);  // halfway up the wedge
  // The slope is at 45 degrees and rises toward +z, so its normal leans toward -z with equal y and
  // z parts of about 0.707.
  EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-3f);
  ASSERT_TRUE(Physics::sphereCast(f.world, {-3, 0.5f, 0}, 0.2f, {1, 0, 0}, 10, hit));
  EXPECT_EQ(hit.gameObject(), ramp);
  // The ramp's near side is at x = 2.5, 5.5 from the start; the sphere touches it one radius
  // earlier, at 5.3. The zone in between is a trigger and does not stop it.
  EXPECT_NEAR(hit.distance, 5.3f, 0.02f);
  // The sphere spans y from -0.05 to 0.15: it dips into the floor and stays below the zone, whose
  // underside is at 0.5.
  auto near = Physics::overlapSphere(f.world, {0, 0.05f, 0}, 0.1f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(&near[0]->gameObject(), floor);
}

TEST(WheelFrictionCurve, RisesToTheExtremumThenSettlesOnTheAsymptote) {
  // Peak of 1.0 at slip 0.2, falling to 0.7 at slip 0.6, with stiffness 1 so that values come out
  // unscaled.
  WheelFrictionCurve c{0.2f, 1.0f, 0.6f, 0.7f, 1};
  EXPECT_EQ(c.value(0), 0.f);
  EXPECT_FLOAT_EQ(c.value(0.2f), 1.f);
  // The curve depends on the size of the slip, not its sign; the result stays positive.
  EXPECT_FLOAT_EQ(c.value(-0.2f), 1.f);
  EXPECT_FLOAT_EQ(c.value(0.6f), 0.7f);
  EXPECT_FLOAT_EQ(c.value(5), 0.7f);
  float last = 0;
  for (float s = 0.01f; s < 0.2f; s += 0.01f) {
    EXPECT_GT(c.value(s), last);
    last = c.value(s);
  }
  // A straight line to the peak would give only 0.1 at this slip.
  EXPECT_GT(c.value(0.02f), 0.25f) << "steep start: grip near zero slip";
  for (float v : {0.1f, 0.5f, 0.9f}) EXPECT_NEAR(c.value(c.slipForValue(v)), v, 1e-5f);
}

TEST(WheelFrictionCurve, ABadCurveIsRejectedAtLoadNamingTheField) {
  registerAllComponents();
  // Each curve has exactly one defect: a negative slip, an infinity, a NaN, a string instead of a
  // number, or an unknown member. The check for a single error relies on that.
  struct Case {
    Json curve;
    const char* member;
  } cases[] = {
      {{{"extremumSlip", -0.1}}, "extremumSlip"},
      {{{"stiffness", std::numeric_limits<double>::infinity()}}, "stiffness"},
      {{{"asymptoteSlip", std::nan("")}}, "asymptoteSlip"},
      {{{"asymptoteValue", "0.5"}}, "asymptoteValue"},
      {{{"extremumValue", 1}, {"wobble", 2}}, "wobble"},
  };
  for (const Case& c : cases) {
    World w;
    Json wheel = Json::object({{"type", "WheelCollider"}, {"sidewaysFriction", c.curve}});
    Json doc = {{"objects", Json::array({Json{{"name", "Wheel"}, {"components", Json::array({wheel})}}})}};
    std::vector<GameObject*> roots;
    std::vector<std::string> errors;
    EXPECT_FALSE(buildObjects(w, doc, "Test.json", nullptr, roots, errors)) << c.curve.dump();
    ASSERT_EQ(errors.size(), 1u) << c.curve.dump();
    EXPECT_NE(errors[0].find("field 'sidewaysFriction'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.member), std::string::npos) << errors[0];
    // A failed load may still hand back roots. They are destroyed here, and the zero-length step
    // lets the destruction happen.
    for (GameObject* r : roots) w.destroy(r);
    w.step(0);
  }
  // A good curve loads, members left out keep their defaults.
  World w;
  Json wheel = {{"type", "WheelCollider"}, {"forwardFriction", {{"stiffness", 0.5}}}};
  Json doc = {{"objects", Json::array({Json{{"name", "Wheel"}, {"components", Json::array({wheel})}}})}};
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  ASSERT_TRUE(buildObjects(w, doc, "Test.json", nullptr, roots, errors));
  auto* wc = roots[0]->getComponent<WheelCollider>();
  // Starting from the defaults and changing only stiffness makes the equality below cover the
  // omitted members too.
  WheelFrictionCurve want = WheelFrictionCurve::defaultForward();
  want.stiffness = 0.5f;
  EXPECT_EQ(wc->forwardFriction, want);
  w.bringToLife(roots);
}
