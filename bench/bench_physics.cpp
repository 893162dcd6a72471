// One physics step of a course-sized world (the player's car driving, 500 static boxes, 20 moving
// kinematic props, 10 trigger volumes) through the whole engine (components, wheels, events,
// Bullet), next to a bare Bullet stepSimulation of the same bodies, in the same run.
// Goal: ours within 1.5x of bare Bullet and under 0.1 ms. Prints both and their ratio.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "vehicle/CarController.h"

using namespace cr;

namespace {

// The engine world and the bare Bullet world are both built from these counts and from the
// position functions below, which keeps their timings comparable. Sizes are written out twice, as
// full sizes in Course and as half extents in BareBullet, and have to be changed in pairs.
constexpr int kStatics = 500, kKinematics = 20, kTriggers = 10;
constexpr float kDt = 0.02f;

// Where course piece i sits: a grid of small boxes around the driving area.
Vec3 staticPos(int i) {
  // Integer division makes rows of 25, so 500 blocks fill 20 rows. Block 27 is column 2 of row 1:
  // x = 1.6 - 10 = -8.4, z = 0.8 + 8 = 8.8, and 27 % 3 = 0 gives the lowest of three heights,
  // 0.05.
  return {float(i % 25) * 0.8f - 10.f, 0.05f + 0.02f * float(i % 3), float(i / 25) * 0.8f + 8.f};
}
Vec3 kinematicPos(int i, double t) {
  // Rows of five, each prop swinging 0.3 to either side. Adding i to the time shifts the phase, so
  // neighbours do not move in unison. Prop 7 swings about x = 0 at z = -8.
  return {float(i % 5) * 2.f - 4.f + 0.3f * float(std::sin(t + i)), 0.15f, -6.f - float(i / 5) * 2.f};
}
Vec3 triggerPos(int i) { return {float(i) * 1.5f - 7.f, 0.1f, 4.f}; }

// A prop moved by code every physics step, as animated obstacles are.
struct Swinger : Component {
  int index = 0;
  // The pose depends on fixedTime alone, so whoever runs the fixed step must advance that clock
  // first or the props stand still.
  void fixedUpdate() override { transform().setPosition(kinematicPos(index, world().time().fixedTime)); }
};

struct Course {
  std::unique_ptr<Game> game;
  Course() {
    static std::string dir = (std::filesystem::temp_directory_path() / "cr-bench-physics").string();
    std::filesystem::create_directories(dir);
    GameOptions o;
    o.memoryPrefs = true;
    o.dataDir = dir;
    o.startScene = "DrivingTest";
    o.fixedFrameTime = kDt;
    game = std::make_unique<Game>(o);
    game->world().time().fixedDeltaTime = kDt;
    // Abort rather than go on to time a world without its scene.
    if (!game->start()) std::abort();
    World& w = game->world();
    for (int i = 0; i < kStatics; ++i) {
      GameObject* g = w.createObject("Block" + std::to_string(i));
      g->transform().setPosition(staticPos(i));
      g->addComponent<BoxCollider>()->size = {0.3f, 0.1f, 0.3f};
    }
    for (int i = 0; i < kKinematics; ++i) {
      GameObject* g = w.createObject("Prop" + std::to_string(i));
      g->transform().setPosition(kinematicPos(i, 0));
      auto* rb = g->addComponent<Rigidbody>();
      rb->isKinematic = true;
      g->addComponent<BoxCollider>()->size = {0.4f, 0.3f, 0.1f};
      g->addComponent<Swinger>()->index = i;
    }
    for (int i = 0; i < kTriggers; ++i) {
      GameObject* g = w.createObject("Gate" + std::to_string(i));
      g->transform().setPosition(triggerPos(i));
      auto* c = g->addComponent<BoxCollider>();
      c->isTrigger = true;
      // A full size; the bare world passes half of it, {0.5, 0.1, 0.15}.
      c->size = {1, 0.2f, 0.3f};
    }
    // Drive in a wide circle through the area.
    w.input().push(InputEvent{InputEvent::Kind::KeyDown, 0, {}, "up"});
    w.input().push(InputEvent{InputEvent::Kind::KeyDown, 0, {}, "right"});
    // Two seconds of game time with both keys down, so that timing starts with the car under way.
    // BareBullet warms up for the same 100 steps.
    game->runFrames(100);
  }
};

// The same bodies straight on Bullet: the car as its box, statics asleep, props moved each step.
struct BareBullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Bullet keeps plain pointers to the four parts above and owns none of them. Declared after
  // them, the world is built last and destroyed before they are.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  // Borrowed from objects, in prop order, so that step() can move prop i by index.
  std::vector<btRigidBody*> props;
  std::unique_ptr<btDefaultMotionState> carState;
  double t = 0;

  btCollisionShape* box(btVector3 half) {
    shapes.push_back(std::make_unique<btBoxShape>(half));
    // Small next to the thinnest half extent used here, the car's 0.03. A Bullet box takes its
    // margin out of its core, so the outer size stays as given.
    shapes.back()->setMargin(0.004f);
    return shapes.back().get();
  }
  btCollisionObject* add(std::unique_ptr<btCollisionObject> o) {
    objects.push_back(std::move(o));
    // The pointer stays valid when the vector grows, since only the owning pointers move.
    return objects.back().get();
  }
  BareBullet() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bounds are refreshed for active bodies only, which spares the 511 sleeping static ones a
    // pass every step.
    world.setForceUpdateAllAabbs(false);
    auto addStatic = [&](btVector3 half, Vec3 p, bool trigger) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(box(half));
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
      btCollisionObject* raw = add(std::move(o));
      // Static bodies are masked off from one another, so touching blocks, gates and ground never
      // form pairs.
      world.addCollisionObject(raw, btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      raw->forceActivationState(ISLAND_SLEEPING);
    };
    addStatic({15, 0.5f, 15}, {0, -0.5f, 0}, false);
    for (int i = 0; i < kStatics; ++i) addStatic({0.15f, 0.05f, 0.15f}, staticPos(i), false);
    for (int i = 0; i < kTriggers; ++i) addStatic({0.5f, 0.1f, 0.15f}, triggerPos(i), true);
    for (int i = 0; i < kKinematics; ++i) {
      // Mass 0 and no motion state: with a motion state, Bullet would read a kinematic body's pose
      // from there and override what step() sets.
      btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, box({0.2f, 0.15f, 0.05f}));
      auto b = std::make_unique<btRigidBody>(ci);
      Vec3 p = kinematicPos(i, 0);
      b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      // Set before addRigidBody, which reads the flags to decide how the world files the body.
      // This also replaces the static flag that mass 0 brought.
      b->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      // A prop that fell asleep would keep stale bounds, because only active bodies have theirs
      // refreshed.
      b->forceActivationState(DISABLE_DEACTIVATION);
      props.push_back(b.get());
      world.addRigidBody(b.get());
      objects.push_back(std::move(b));
    }
    btCollisionShape* carShape = box({0.08f, 0.03f, 0.15f});
    btVector3 inertia;
    carShape->calculateLocalInertia(1.2f, inertia);
    carState =
        std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.031f, 0)));
    btRigidBody::btRigidBodyConstructionInfo ci(1.2f, carState.get(), carShape, inertia);
    auto car = std::make_unique<btRigidBody>(ci);
    car->forceActivationState(DISABLE_DEACTIVATION);
    // One initial push; no later code drives this car, and it has no wheels.
    car->setLinearVelocity(btVector3(0, 0, 4));
    world.addRigidBody(car.get());
    objects.push_back(std::move(car));
    for (int i = 0; i < 100; ++i) step();
  }
  void step() {
    t += kDt;
    for (int i = 0; i < kKinematics; ++i) {
      Vec3 p = kinematicPos(i, t);
      props[std::size_t(i)]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    }
    // Zero substeps selects Bullet's variable step: exactly one step of kDt for each call. A
    // positive count would go through its time accumulator, where rounding could give none or two.
    world.stepSimulation(kDt, 0, kDt);
  }
  ~BareBullet() {
    // Members are destroyed in reverse order, so the bodies would go before the world that still
    // points at them. They are taken out of it first.
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

// One fixed step as the world runs it: every component's fixedUpdate (the car's controller, the
// props), then the physics system (sync, wheels, Bullet, frozen axes, sweeps, poses, events).
void BM_EngineStep(benchmark::State& state) {
  log::setQuiet(true);
  Course c;
  World& w = c.game->world();
  // Gathered before the loop, so the search and its casts are not timed. Other component types are
  // left out of the step.
  std::vector<Component*> fixed;
  for (GameObject* o : w.allObjects())
    for (auto& comp : o->components())
      if (dynamic_cast<CarController*>(comp.get()) || dynamic_cast<Swinger*>(comp.get())) fixed.push_back(comp.get());
  WorldSystem* physics = w.system<PhysicsWorld>();
  for (auto _ : state) {
    // The world's own stepping is bypassed here, so the clock and the fixed-step flag are kept by
    // hand. Components run before physics so that this step sees the props' new poses.
    w.time().fixedTime += kDt;
    w.time().inFixedStep = true;
    for (Component* comp : fixed) comp->fixedUpdate();
    physics->fixedStep(w, kDt);
    w.time().inFixedStep = false;
  }
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

// For reference: a whole frame of the game (input, updates, UI, rendering stand-in) around that step.
void BM_EngineFrame(benchmark::State& state) {
  log::setQuiet(true);
  Course c;
  for (auto _ : state) c.game->frame(kDt);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
  BareBullet b;
  for (auto _ : state) b.step();
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

class Capture : public benchmark::ConsoleReporter {
 public:
  // Keyed by the full benchmark name; a repeated run overwrites the earlier figure. The values are
  // microseconds only because the registrations ask for that unit.
  std::map<std::string, double> microseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) microseconds[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

// A main of its own, because the ratio needs a reporter that remembers results. The lookups use
// bare names, so giving either benchmark an argument would change its name and silence the
// summary.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Capture rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  auto ours = rep.microseconds.find("BM_EngineStep"), bare = rep.microseconds.find("BM_BareBulletStep");
  // A filter on the command line may have left one of the two out, and then there is no ratio.
  // With 60 us against 40 us it prints 1.50.
  if (ours != rep.microseconds.end() && bare != rep.microseconds.end())
    std::printf("physics step: ours %.1f us, bare Bullet %.1f us, ratio %.2f (goal <= 1.5 and < 100 us)\n",
                ours->second, bare->second, ours->second / bare->second);
  benchmark::Shutdown();
  return 0;
}
