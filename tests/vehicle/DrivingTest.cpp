// The car in the proving ground: holding on a slope, braking, turning, ramps and kerbs at top
// speed, and the run report of two identical runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game/ObjectNames.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "support/DrivingSupport.h"
#include "support/TempFolder.h"
#include "vehicle/GearBoxManager.h"
#include "vehicle/RunReporter.h"
#include "vehicle/SteeringWheel.h"

using namespace cr;
using cr::testutil::DrivingGround;
using cr::testutil::TempFolder;

namespace {

// Moves the player root, not the car, so everything under the root keeps its place relative to the
// car. It takes a full quaternion because a slope pose combines a tilt with a heading. The root
// must exist: the lookup is not checked, so call this after the ground has started.
void placeRotated(DrivingGround& g, Vec3 p, Quat q) {
  GameObject* r = g.world().find(names::Player);
  r->transform().setPosition(p);
  r->transform().setRotation(q);
}

}  // namespace

// The pose is tilt * yaw, so the yaw is applied first and the heading turns within the plane of
// the slope. At yaw 90 the 10 degrees therefore become a roll instead of a pitch. The start height
// at z = 4 is 2 * tan(10) = 0.353 m, which puts the root on the surface.
TEST(Driving, BrakedCarDoesNotCreepOnTheTenDegreeSlope) {
  // Facing uphill, facing downhill, and parked across the slope.
  for (float yaw : {0.f, 180.f, 90.f}) {
    TempFolder tmp;
    DrivingGround g(tmp.path());
    ASSERT_TRUE(g.started);
    // The slope rises 10 degrees along +z from z = 2; its surface at z = 4 is 2 * tan(10) high.
    placeRotated(g, {-3, 2 * std::tan(10 * kDeg2Rad), 4},
                 Quat::angleAxis(-10, Vec3::right()) * Quat::angleAxis(yaw, Vec3::up()));
    g.key("space", true);
    // One second for the springs to settle under the brake; that movement is not creep and must
    // not count in the distance.
    g.seconds(1);
    Vec3 a = g.car()->transform().position();
    g.seconds(4);
    Vec3 b = g.car()->transform().position();
    EXPECT_LT(distance(a, b), 0.003f) << "yaw " << yaw << ": " << distance(a, b) * 1000 << " mm in 4 s";
    // Rules out a car that holds still only because it rests on its body or lies on its side.
    EXPECT_TRUE(g.car()->axleInfos[1].leftWheel->isGrounded());
  }
}

TEST(Driving, BrakesToAStopInAStraightLine) {
  TempFolder tmp;
  DrivingGround g(tmp.path());
  g.place({0, 0, -12}, {0, 0, 0});
  g.seconds(0.3f);
  g.key("up", true);
  g.seconds(3);
  ASSERT_GT(g.car()->ScaledSpeed, 17.f);
  Vec3 a = g.car()->transform().position();
  // The accelerator is released before the brake goes on, since motor torque keeps acting while
  // the brake is held and would lengthen the stop.
  g.key("up", false);
  g.key("space", true);
  // Comparing with exactly 0 works because the controller reports 0 for anything under 0.1 km/h;
  // the raw velocity might never get there.
  ASSERT_TRUE(g.game->runUntil([&] { return g.car()->ScaledSpeed == 0; }, 60 * 3));
  Vec3 b = g.car()->transform().position();
  EXPECT_LT(b.z - a.z, 2.5f);
  EXPECT_LT(std::fabs(b.x - a.x), 0.02f) << "no sideways slide";
  // A forward z of 0.999 allows a heading error of about 2.6 degrees.
  EXPECT_GT(g.car()->transform().forward().z, 0.999f) << "no yaw";
}

TEST(Driving, FullLockTurnIsTightAndDoesNotFlip) {
  TempFolder tmp;
  DrivingGround g(tmp.path());
  g.place({0, 0, -9}, {0, 0, 0});
  g.seconds(0.3f);
  g.key("right", true);
  // The wheel gets time to turn towards full lock before the throttle opens, otherwise the first
  // metres would be a wider arc and spoil the measured circle.
  g.seconds(0.7f);
  g.key("up", true);
  float minX = 1e9f, maxX = -1e9f, minUp = 1;
  for (int i = 0; i < 60 * 8; ++i) {
    g.game->runFrames(1);
    Vec3 p = g.car()->transform().position();
    // 90 frames are 1.5 s. The span of x over them stands for the width of the circle; later,
    // faster loops may run wider and are left out.
    if (i < 90) {  // the first loop, still slow
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
    }
    minUp = std::min(minUp, g.car()->transform().up().y);
  }
  EXPECT_LT(maxX - minX, 1.6f) << "turn circle at low speed";
  // An up.y of 0.95 is a lean of about 18 degrees. The minimum covers all 8 seconds, so a brief
  // tip that recovers still fails.
  EXPECT_GT(minUp, 0.95f) << "stays on its wheels";
  // Without this a car that stalled in the turn would pass both checks above.
  EXPECT_GT(g.car()->ScaledSpeed, 8.f);
}

// At 17 km/h the car covers about 8 cm per 60 Hz frame, so a thin obstacle could be skipped
// between two positions. Each lane has its own x and its own z that counts as past the obstacle.
TEST(Driving, DoesNotTunnelThroughAThinRampOrALowKerbAtTopSpeed) {
  struct Lane {
    const char* name;
    float x, minHeight, zAfter;
  } lanes[] = {{"thin ramp", -6, 0.35f, 5.0f}, {"kerb", 9, 0.0f, 3.2f}};
  for (const Lane& l : lanes) {
    TempFolder tmp;
    DrivingGround g(tmp.path());
    g.place({l.x, 0, -4}, {0, 0, 0});
    g.seconds(0.3f);
    g.key("up", true);
    float maxY = 0, speedAtObstacle = 0;
    bool below = false;
    // Ends when the car is past the obstacle or after 4 seconds; the zAfter check below tells the
    // two apart.
    for (int i = 0; i < 60 * 4 && g.car()->transform().position().z < l.zAfter; ++i) {
      g.game->runFrames(1);
      Vec3 p = g.car()->transform().position();
      maxY = std::max(maxY, p.y);
      // Zero means not yet taken, so the speed is kept from the first moving frame beyond z = 2.5
      // and later slowing on the obstacle does not change it.
      if (p.z > 2.5f && speedAtObstacle == 0) speedAtObstacle = g.car()->ScaledSpeed;
      if (p.y < 0.03f) below = true;
    }
    EXPECT_GT(speedAtObstacle, 17.f) << l.name;
    EXPECT_GE(g.car()->transform().position().z, l.zAfter) << l.name << " stopped";
    // The ramp lane must reach 0.35 m. The kerb lane asks for 0, so it relies on the distance and
    // floor checks instead.
    EXPECT_GE(maxY, l.minHeight) << l.name << ": went up the ramp, not through it";
    EXPECT_FALSE(below) << l.name << ": sank into the floor";
    EXPECT_GT(g.car()->transform().up().y, 0.8f) << l.name;
  }
}

TEST(Driving, SameInputGivesTheSameRunReportTwice) {
  TempFolder tmp;
  std::string reports[2];
  for (int run = 0; run < 2; ++run) {
    std::string path = tmp / ("run" + std::to_string(run) + ".jsonl");
    {
      DrivingGround g(tmp.path());
      RunReporter* rep = nullptr;
      {
        auto r = std::make_unique<RunReporter>(path);
        rep = r.get();
        g.game->addSystem(std::move(r));
      }
      g.seconds(0.2f);
      g.key("up", true);
      g.seconds(1.0f);
      g.key("left", true);
      g.seconds(1.5f);
      g.key("left", false);
      g.key("space", true);
      g.seconds(1.0f);
      EXPECT_GE(rep->linesWritten(), 36);
    }
    reports[run] = testutil::readText(path);
  }
  EXPECT_FALSE(reports[0].empty());
  EXPECT_EQ(reports[0], reports[1]);
  // One line per 0.1 s with the car's state.
  auto first = reports[0].substr(0, reports[0].find('\n'));
  EXPECT_NE(first.find("\"time\":0.100"), std::string::npos) << first;
  for (const char* key :
       {"\"position\":[", "\"heading\":", "\"ScaledSpeed\":", "\"Acceleration\":", "\"IsStuck\":false",
        "\"name\":\"WheelFL\",\"grounded\":true", "\"forwardSlip\":", "\"sidewaysSlip\":"})
    EXPECT_NE(first.find(key), std::string::npos) << key;
}

// A car template missing a wheel, its rigid body or the gear lever: the car logs what is missing
// once, its steps that need the part do nothing, and everything else goes on.
TEST(Driving, BrokenCarTemplatesLogAndCarryOn) {
  struct Case {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* line;
  } cases[] = {
      {"wheel", [](Json& car) { car["components"][2]["axleInfos"][1].erase("rightWheel"); },
       "axle 1 is missing a wheel"},
      {"rigid body", [](Json& car) { car["components"][2].erase("rb"); }, "no rigid body set on 'Car'"},
      // The reversing lights miss the lever too and say so in their own line.
      {"gear lever", [](Json&) {}, "CarController: no GearBoxManager found under \"GearBoxManager\""},
  };
  for (const Case& c : cases) {
    TempFolder tmp;
    // The whole content (the scene's materials, meshes and decor), then the broken car over it.
    std::filesystem::copy(defaultContentDir(), tmp / "content", std::filesystem::copy_options::recursive);
    Json t = Json::parse(testutil::readText(defaultContentDir() + "/templates/PlayerCar.json"));
    Json& car = t["root"]["children"][0];
    ASSERT_EQ(car["name"], "Car");
    c.breakIt(car);
    if (std::string(c.what) == "gear lever") t["root"]["children"][1]["children"].erase(1);
    testutil::writeText(tmp / "content/templates/PlayerCar.json", t.dump());
    testutil::writeText(tmp / "content/build_order.json", R"({"scenes": ["DrivingTest"]})");
    LogCapture log;
    GameOptions o;
    o.memoryPrefs = true;
    o.dataDir = tmp.path();
    o.contentDir = tmp / "content";
    o.startScene = "DrivingTest";
    Game g(o);
    ASSERT_TRUE(g.start()) << c.what;
    g.runFrames(30);
    EXPECT_EQ(log.count(c.line), 1) << c.what << ": one line, not one a step";
    // The world goes on: the steering wheel still springs back, the car still stands on its wheels.
    GameObject* wheelUi = g.world().find("SteeringWheel");
    ASSERT_TRUE(wheelUi);
    auto* sw = wheelUi->getComponent<SteeringWheel>();
    sw->_wheelAngle = 40;
    g.runFrames(10);
    EXPECT_LT(sw->_wheelAngle, 40.f) << c.what;
    GameObject* body = g.world().find("Car");
    EXPECT_GT(body->transform().position().y, 0.04f) << c.what;
  }
}

// Down brakes a moving car without backing it up; held on at the stop it reverses; up then drives
// forward again. Space only brakes.
TEST(Driving, DownKeyBrakesThenReversesAndUpDrivesOnAgain) {
  TempFolder tmp;
  DrivingGround g(tmp.path());
  g.place({0, 0, -10}, {0, 0, 0});
  g.seconds(0.3f);
  g.key("up", true);
  g.seconds(1.5f);
  g.key("up", false);
  ASSERT_GT(g.car()->ScaledSpeed, 8.f);
  auto* gear = g.world().find(names::GearBoxManager)->getComponent<GearBoxManager>();
  g.key("down", true);
  g.seconds(0.05f);
  EXPECT_GT(g.car()->axleInfos[0].leftWheel->brakeTorque, 0.f) << "braking";
  EXPECT_TRUE(gear->DrivingForward);
  float zStop = -1e9f;
  ASSERT_TRUE(g.game->runUntil(
      [&] {
        zStop = std::max(zStop, g.car()->transform().position().z);
        return !gear->DrivingForward;
      },
      60 * 3));
  g.seconds(1.5f);
  EXPECT_EQ(g.car()->Acceleration, -1.f);
  EXPECT_EQ(g.car()->axleInfos[0].leftWheel->brakeTorque, 0.f);
  EXPECT_LT(g.car()->transform().position().z, zStop - 0.5f) << "backed up";
  g.key("down", false);
  g.seconds(0.1f);
  EXPECT_EQ(g.car()->Acceleration, 0.f);
  g.key("up", true);
  g.seconds(0.1f);
  EXPECT_TRUE(gear->DrivingForward);
  EXPECT_EQ(g.car()->Acceleration, 1.f);
  g.key("up", false);
  // Space at a stop only brakes.
  g.seconds(3);
  g.key("space", true);
  g.seconds(2);
  EXPECT_TRUE(gear->DrivingForward);
  EXPECT_EQ(g.car()->Acceleration, 0.f);
}

TEST(Driving, FullLockAtTopSpeedOnFlatGroundNeverRollsTheCar) {
  for (const char* side : {"right", "left"}) {
    TempFolder tmp;
    DrivingGround g(tmp.path());
    g.place({0, 0, -12}, {0, 0, 0});
    g.seconds(0.3f);
    g.key("up", true);
    ASSERT_TRUE(g.game->runUntil([&] { return g.car()->ScaledSpeed > 17.5f; }, 60 * 6)) << side;
    // Up stays held, so the car enters the turn at speed and under power, the hardest case for
    // rolling over.
    g.key(side, true);
    float minUp = 1;
    for (int i = 0; i < 60 * 4; ++i) {
      g.game->runFrames(1);
      minUp = std::min(minUp, g.car()->transform().up().y);
    }
    EXPECT_GT(minUp, 0.9f) << side;
    // Either front wheel will do, since the inner one may lift in a hard turn.
    EXPECT_TRUE(g.car()->axleInfos[0].leftWheel->isGrounded() || g.car()->axleInfos[0].rightWheel->isGrounded());
  }
}
