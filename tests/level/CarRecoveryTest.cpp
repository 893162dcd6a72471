// The car put back into play in a real level: fallen below the course it returns at once to its
// restart point (the level's start, or the checkpoint passed last), and lying on its roof or side
// for two seconds it is set back on its wheels where it lies.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ObjectNames.h"
#include "level/CarRecovery.h"
#include "level/CheckPoint1.h"
#include "platform/physics/Physics.h"
#include "progress/MainLevelManager.h"
#include "support/LevelRun.h"
#include "vehicle/CarController.h"
#include "vehicle/RunReporter.h"

using namespace cr;
using testutil::LevelRun;

namespace {

// The real level (its template carries the recovery) with a run report being written.
struct Recovering {
  LevelRun run;
  std::string reportPath = run.data.path() + "/report.jsonl";
  std::unique_ptr<RunReporter> reporter = std::make_unique<RunReporter>(reportPath);
  CarRecovery* recovery = nullptr;

  Recovering() {
    run.world().addSystem(reporter.get());
    recovery = run.world().findObjectOfType<CarRecovery>();  // the level template's
    EXPECT_NE(recovery, nullptr);
    run.frames(2);
  }
  ~Recovering() {
    if (reporter) run.world().removeSystem(reporter.get());
  }
  CarController& car() { return *run.player().getComponentInChildren<CarController>(); }
  Transform& body() { return car().rb->gameObject().transform(); }
  // Ends the report and gives its "returned" events, by reason.
  std::vector<std::string> returned() {
    run.world().removeSystem(reporter.get());
    reporter.reset();
    std::vector<std::string> out;
    std::ifstream in(reportPath);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j.value("event", "") == "returned") out.push_back(j.value("reason", ""));
    }
    return out;
  }
};

float distanceXZ(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST(CarRecovery, FallenCarReturnsAtOnceToTheStartOrTheLastCheckpoint) {
  for (bool checkpoint : {false, true}) {
    Recovering r;
    const Vec3 start = r.run.player().transform().position();
    const Vec3 bodyStart = r.body().position();
    Vec3 target = bodyStart;
    Vec3 targetForward = r.body().forward();
    if (checkpoint) {
      std::vector<CheckPoint1*> gates = r.run.world().findObjectsOfType<CheckPoint1>();
      ASSERT_FALSE(gates.empty());
      GameObject& gate = gates.back()->gameObject();
      // As the store keeps a passed gate.
      r.run.store().LastCheckpointName = gate.name();
      r.run.store().CheckpointActive = true;
      target = gate.transform().position() + (bodyStart - start);
      targetForward = gate.transform().forward();
    }
    r.body().setPosition({start.x + 3, start.y - 4, start.z + 2});
    r.car().rb->setVelocity({0, -6, 1});
    r.run.frames(1);
    EXPECT_LT((r.body().position() - target).length(), 0.02f) << "checkpoint " << checkpoint;
    EXPECT_GT(dot(r.body().forward(), targetForward), 0.999f);
    EXPECT_LT(r.car().rb->velocity().length(), 0.5f);
    r.run.frames(60);
    EXPECT_GT(r.body().up().y, 0.99f) << "lands on its wheels";
    EXPECT_LT(r.body().position().y, target.y + 0.05f) << "and stays";
    EXPECT_EQ(r.returned(), std::vector<std::string>{"fell"}) << "once";
  }
}

// (On its side the car, with its centre of mass below its body, tips onto its wheels or its roof by
// itself; the roof is where it stays.)
TEST(CarRecovery, CarOnItsRoofIsRightedAfterTwoSecondsWhereItLies) {
  for (float yaw : {30.f, -120.f}) {
    Recovering r;
    Transform& body = r.body();
    const Vec3 p = body.position() + Vec3{0.5f, 0.05f, 0.5f};
    body.setPosition(p);
    body.setRotation(Quat::angleAxis(yaw, Vec3::up()) * Quat::angleAxis(180, Vec3::forward()));
    r.run.frames(60);
    EXPECT_LT(body.up().y, -0.9f) << yaw << ": lies as it was put";
    EXPECT_GT(r.recovery->upsideDownTime(), 0.9f) << yaw;
    r.run.frames(70);
    EXPECT_GT(body.up().y, 0.95f) << yaw;
    EXPECT_LT(distanceXZ(body.position(), p), 0.15f) << yaw << ": where it lay";
    const Vec3 f = body.forward(), want = Quat::angleAxis(yaw, Vec3::up()) * Vec3::forward();
    EXPECT_GT(f.x * want.x + f.z * want.z, 0.99f) << yaw << ": heading kept";
    EXPECT_EQ(r.returned(), std::vector<std::string>{"upsideDown"}) << yaw;
  }
}
